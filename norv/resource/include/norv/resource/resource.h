#pragma once
// An owned byte stream: what every source hands out for a name. Positions and
// sizes are signed 32-bit byte counts, so a stream holds at most 2 GB.

namespace norv::resource {

class Resource {
public:
    virtual ~Resource() = default;

    // Copies up to count bytes from the current position, advances by the
    // number copied and returns it; 0 at the end.
    virtual int read(char* buffer, int count) = 0;
    // Moves by up to count bytes, backwards for a negative count, never before
    // the first byte nor past the end; returns the distance moved.
    virtual int skip(int count) = 0;
    virtual bool is_valid() = 0;
    virtual int get_size() = 0;
    virtual int get_position() = 0;
    // Positions outside [0, size] are clamped into it.
    virtual void set_position(int position) = 0;
};

} // namespace norv::resource
