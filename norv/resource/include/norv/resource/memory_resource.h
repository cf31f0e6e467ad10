/*
 * Serves a byte vector that the object owns through the Resource interface, with the current
 * position kept as a plain count.
 */
#pragma once
// A stream over bytes held in memory.

#include <utility>
#include <vector>

#include "norv/resource/resource.h"

namespace norv::resource {

class MemoryResource : public Resource {
public:
    // Taken by value and moved, so a caller's temporary is stored without copying its bytes.
    explicit MemoryResource(std::vector<char> bytes) : bytes_(std::move(bytes)) {}

    int read(char* buffer, int count) override;
    int skip(int count) override;
    bool is_valid() override { return true; }
    int get_size() override { return static_cast<int>(bytes_.size()); }
    int get_position() override { return position_; }
    void set_position(int position) override;

private:
    std::vector<char> bytes_;
    int position_ = 0;
};

} // namespace norv::resource
