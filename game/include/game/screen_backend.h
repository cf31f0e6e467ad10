#pragma once
// The base of the game's per-screen logic, and the factory that makes
// backends by the class name a screen file gives.

#include <functional>
#include <map>
#include <memory>

#include "norv/core/basic_string.h"

namespace norv::lib3d {
class RenderContext;
namespace hard {
class Hardware;
}
} // namespace norv::lib3d

namespace game {

class ScreenSite;

class ScreenBackend {
public:
    ScreenBackend();
    virtual ~ScreenBackend();
    ScreenBackend(const ScreenBackend&) = delete;
    ScreenBackend& operator=(const ScreenBackend&) = delete;

    virtual void Update(double seconds) = 0;
    // After the screen's scene went into the render context; nothing here.
    virtual void Render(norv::lib3d::hard::Hardware& hardware, norv::lib3d::RenderContext& context);
    // The screen comes back from the history, or goes into it.
    virtual void OnActivated();
    virtual void OnDeactivated();
    // Once the screen that owns the backend is fully built: on the next
    // drain of delayed calls.
    virtual void OnInitialized() = 0;

    // Attaches the backend to its screen and posts OnInitialized, which
    // does not run once the backend is gone.
    void SetSite(ScreenSite& site);
    ScreenSite* GetSite() const { return site_; }

private:
    ScreenSite* site_ = nullptr;
    std::shared_ptr<bool> alive_;
};

class ScreenBackendFactory {
public:
    using Creator = std::function<std::unique_ptr<ScreenBackend>()>;

    // Throws norv::Gluck when a creator has the name already.
    void RegisterBackendCreator(const norv::String& class_name, Creator creator);
    // Null when no creator has the name.
    std::unique_ptr<ScreenBackend> CreateBackend(const norv::String& class_name) const;

private:
    std::map<norv::String, Creator> creators_;
};

} // namespace game
