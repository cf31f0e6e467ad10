#pragma once
// Keeps a fixed set of textures and atlases loaded while it lives, so play
// does not read them again: set 0 at the application's start, set 1 on the
// game screen. Other sets keep nothing.

#include <memory>
#include <vector>

#include "norv/core/basic_string.h"

class Preloader {
public:
    explicit Preloader(int set);
    ~Preloader();
    Preloader(const Preloader&) = delete;
    Preloader& operator=(const Preloader&) = delete;

    // The names kept, textures first, in load order.
    static std::vector<norv::String> Names(int set);
    std::size_t GetCount() const;

private:
    struct Handles;
    std::unique_ptr<Handles> handles_;
};
