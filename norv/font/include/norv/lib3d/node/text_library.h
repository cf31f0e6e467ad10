#pragma once
// Keeps the text library started for its lifetime, as the application does
// around everything that draws text. Every font, text node and symbol atlas
// must be gone before it ends.

namespace norv::lib3d::node {

class TextLibrary {
public:
    // norv::Gluck when the library cannot start.
    TextLibrary();
    ~TextLibrary();
    TextLibrary(const TextLibrary&) = delete;
    TextLibrary& operator=(const TextLibrary&) = delete;
};

} // namespace norv::lib3d::node
