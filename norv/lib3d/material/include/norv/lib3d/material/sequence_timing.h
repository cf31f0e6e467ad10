#pragma once
// When each frame of a flip-book starts, and which frame a time shows.

#include <vector>

namespace norv::lib3d::material {

class SequenceTiming {
public:
    void clear();
    // Appends a frame that starts at the current total and lasts duration.
    void add_frame(double duration);

    // Start time of frame i, or the total for a frame out of range.
    double get_frame_value(unsigned i) const;
    // 0 for no frames or a time up to the first start; the last frame for a
    // time from the last start on (and for a time that is no number).
    int frame_at(double time) const;
    double get_total() const { return total_; }
    int get_count() const { return static_cast<int>(starts_.size()); }

private:
    std::vector<double> starts_;
    double total_ = 0;
};

// "NONE", "FORWARD", "BACKWARD", "PINGPONG".
enum LoopType { loop_none = 0, loop_forward = 1, loop_backward = 2, loop_pingpong = 3 };

// The clock of a flip-book of total length T with a pause D after it: the
// time and direction after a step of dt. With no length at all the time
// stays at 0.
struct SequenceClock {
    double time = 0;
    int direction = 1;

    void step(int loop_type, double total, double delay, double dt);
};

} // namespace norv::lib3d::material
