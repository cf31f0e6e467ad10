#pragma once

namespace TrueText {

// Components 0-255; they are not checked.
struct Color {
    int a = 255;
    int r = 255;
    int g = 255;
    int b = 255;

    bool operator==(const Color&) const = default;
};

} // namespace TrueText
