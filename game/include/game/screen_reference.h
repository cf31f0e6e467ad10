#pragma once
// What a flow entry holds to build its screen.

#include <memory>

#include "norv/core/filesystem_string.h"

namespace game {

class Root;
class Screen;

class ScreenReference {
public:
    virtual ~ScreenReference() = default;
    virtual std::unique_ptr<Screen> ConstructScreen(Root& root) = 0;
};

// A screen file (root "Screen").
class StaticResourceScreenReference : public ScreenReference {
public:
    explicit StaticResourceScreenReference(const norv::FilesystemString& path) : path_(path) {}

    // Throws norv::GluckBadResource naming the screen file when it does not
    // load, or the failure of a file it names; a failure inside the screen's
    // own element keeps its texts and names the screen file.
    std::unique_ptr<Screen> ConstructScreen(Root& root) override;

    const norv::FilesystemString& GetPath() const { return path_; }

private:
    norv::FilesystemString path_;
};

} // namespace game
