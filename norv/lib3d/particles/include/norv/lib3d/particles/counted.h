#pragma once
// Shared by reference count: made with one reference, deleted by the release
// that takes the last one.

namespace norv::lib3d::particles {

class Counted {
public:
    Counted() = default;
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    virtual ~Counted() = default;

    void add_ref() { ++references_; }
    void release();

private:
    int references_ = 1;
};

} // namespace norv::lib3d::particles
