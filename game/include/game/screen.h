#pragma once
// A live screen: one scene with its camera, its property bag, its backend
// and its pointer input. The screen manager holds it; its backend sees it
// through the ScreenSite.

#include <memory>

#include "game/controls/control_collection.h"
#include "game/input/pointing_device_input_manager.h"
#include "game/screen_backend.h"
#include "game/screen_site.h"
#include "norv/lib3d/render_context.h"

namespace norv::lib3d::node {
class Camera;
class RootNode;
} // namespace norv::lib3d::node

namespace game {

class FrameRateOverlay;
class Properties;
class Root;

class ScreenImpl final : public ScreenSite {
public:
    // Takes pointer input at once unless the application is loading; then
    // from LoadingFinished on. The end of a loading never switches on the
    // input of a screen that was switched off (a screen kept in the history
    // hears no pointer while another is current).
    explicit ScreenImpl(Root& root);
    // The backend dies before the scene it looks at.
    ~ScreenImpl();
    ScreenImpl(const ScreenImpl&) = delete;
    ScreenImpl& operator=(const ScreenImpl&) = delete;

    // The camera is a node of the scene, or null.
    void TakeScene(std::unique_ptr<norv::lib3d::node::RootNode> root_node,
                   std::unique_ptr<norv::lib3d::node::Camera> camera);
    void TakeProperties(std::unique_ptr<Properties> properties);
    // Attaches the backend, which posts its OnInitialized; the class name is
    // the one the screen file gave it.
    void TakeBackend(std::unique_ptr<ScreenBackend> backend, const norv::String& class_name);

    // Updates the controls in order, then the backend; true.
    bool Update(double seconds);
    // The scene through the camera, then what the backend adds, then the
    // overlay when there is one, drawn into the hardware's back buffer.
    // Without a camera nothing is drawn, and the log says so once.
    void Render(norv::lib3d::hard::Hardware& hardware, FrameRateOverlay* overlay);

    ScreenBackend* GetBackend() const { return backend_.get(); }
    // Empty for a screen without a backend.
    const norv::String& GetBackendClass() const { return backend_class_; }
    norv::lib3d::node::Camera* GetCamera() const { return camera_.get(); }
    input::PointingDeviceInputManagerImpl& GetPointerInput() { return pointer_input_; }

    controls::ControlCollection& GetControls() override { return controls_; }
    norv::lib3d::node::RootNode* GetRootNode() override { return root_node_.get(); }
    Properties* GetProperties() override { return properties_.get(); }
    ServiceProvider& GetServiceProvider() override;
    void SetInputEnabled(bool enabled) override;

private:
    // The pointer input is on while it is wanted and no loading holds it.
    void ApplyInputState();

    // Before the pointer input, which follows it and goes first.
    controls::ControlCollection controls_;
    input::PointingDeviceInputManagerImpl pointer_input_;
    std::unique_ptr<norv::lib3d::node::RootNode> root_node_;
    std::unique_ptr<norv::lib3d::node::Camera> camera_;
    std::unique_ptr<Properties> properties_;
    std::unique_ptr<ScreenBackend> backend_;
    norv::String backend_class_;
    Root& root_;
    int loading_connection_ = -1;
    // Made by the first render: it reserves room for a whole frame.
    std::unique_ptr<norv::lib3d::RenderContext> context_;
    bool reported_no_camera_ = false;
    // Set by SetInputEnabled: the screen manager switches off a screen it
    // keeps in the history and on again when it comes back.
    bool input_wanted_ = true;
    // Built during a loading that has not finished yet.
    bool waiting_for_loading_ = false;
};

class Screen {
public:
    explicit Screen(std::unique_ptr<ScreenImpl> impl);
    virtual ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    Properties* GetProperties() const { return impl_->GetProperties(); }
    void Render(norv::lib3d::hard::Hardware& hardware, FrameRateOverlay* overlay)
    {
        impl_->Render(hardware, overlay);
    }
    ScreenImpl& GetImpl() const { return *impl_; }

private:
    std::unique_ptr<ScreenImpl> impl_;
};

} // namespace game
