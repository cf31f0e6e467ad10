#pragma once
// Keeps presents to the display's refresh by sleeping, where the driver
// cannot wait for the vertical retrace itself (a virtual display, software
// rendering, no display at all): a frame loop that draws little would
// otherwise spin a core.

#include <cstdint>

namespace norv::platform::d3d9 {

class PresentPacer {
public:
    // Refreshes a second; 0 or less when it cannot be read, taken as 60.
    void set_rate(int hertz);
    // Sleeps until one refresh has passed since the turn of the last
    // present. A present more than a refresh late starts counting anew
    // rather than hurrying the ones after it.
    void wait();

private:
    std::int64_t period_ = 0;
    // The monotonic clock's reading at the next turn; 0 before the first.
    std::int64_t next_ = 0;
};

} // namespace norv::platform::d3d9
