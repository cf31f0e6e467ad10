#pragma once
// Maps an animation's linear progress, 0 to 1, to the progress it shows.

// The game's value of pi for its easings.
inline constexpr float easing_pi = 3.1415925f;

class Easing {
public:
    virtual ~Easing();

    virtual float Evaluate(float x) const = 0;
};
