/*
 * Runs one screen: it owns the scene, camera, controls, properties and backend, updates them each
 * frame and draws them through one render context. The Take methods hand the parts over after
 * construction. Pointer input depends on two flags, the wish set through SetInputEnabled and the
 * wait for loading, and ApplyInputState joins them whenever either changes.
 */
#include "game/screen.h"

#include "game/application_service.h"
#include "game/controls/control.h"
#include "game/controls/control_impl.h"
#include "game/frame_rate_overlay.h"
#include "game/properties.h"
#include "game/root.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/node/camera.h"
#include "norv/lib3d/node/root_node.h"

namespace game {

ScreenImpl::ScreenImpl(Root& root) : root_(root)
{
    pointer_input_.AttachCollection(&controls_);
    if (ApplicationService* application = root_.GetService<ApplicationService>()) {
        loading_connection_ = application->LoadingFinished.connect([this] {
            waiting_for_loading_ = false;
            ApplyInputState();
        });
        // LoadingFinished only tells of later ends, so the present state is read here. A screen
        // built between BeginLoading and EndLoading starts without input and gets it when the
        // signal comes.
        waiting_for_loading_ = application->IsLoading();
    }
    ApplyInputState();
}

ScreenImpl::~ScreenImpl()
{
    // The slot captures this, so it must be disconnected before the members go.
    if (loading_connection_ >= 0) {
        if (ApplicationService* application = root_.GetService<ApplicationService>())
            application->LoadingFinished.disconnect(loading_connection_);
    }
    context_.reset();
    // Controls were loaded against the root node, so they go before it.
    controls_.Clear();
    backend_.reset();
    properties_.reset();
    camera_.reset();
    root_node_.reset();
}

void ScreenImpl::TakeScene(std::unique_ptr<norv::lib3d::node::RootNode> root_node,
                           std::unique_ptr<norv::lib3d::node::Camera> camera)
{
    camera_.reset();
    root_node_ = std::move(root_node);
    camera_ = std::move(camera);
    pointer_input_.SetCamera(camera_.get());
}

void ScreenImpl::TakeProperties(std::unique_ptr<Properties> properties)
{
    properties_ = std::move(properties);
}

void ScreenImpl::TakeBackend(std::unique_ptr<ScreenBackend> backend, const norv::String& class_name)
{
    backend_ = std::move(backend);
    backend_class_ = backend_ != nullptr ? class_name : norv::String();
    // Done last, since SetSite uses the screen at once to reach its services.
    if (backend_ != nullptr)
        backend_->SetSite(*this);
}

bool ScreenImpl::Update(double seconds)
{
    // By index: an update may add controls.
    const auto& controls = controls_.GetControls();
    for (std::size_t index = 0; index < controls.size(); ++index) {
        if (controls::ControlImpl* impl = controls[index]->GetImpl())
            impl->Update(seconds);
    }
    if (backend_ != nullptr)
        backend_->Update(seconds);
    return true;
}

void ScreenImpl::Render(norv::lib3d::hard::Hardware& hardware, FrameRateOverlay* overlay)
{
    if (context_ == nullptr)
        context_ = std::make_unique<norv::lib3d::RenderContext>();
    context_->reset();
    if (camera_ == nullptr) {
        if (!reported_no_camera_)
            norv::logs::log() << norv::logs::warning << "Screen has no camera; it draws nothing\n";
        // Remembered so that the warning appears once and not every frame.
        reported_no_camera_ = true;
        return;
    }
    // Camera, backend and overlay fill the context in this order; the hardware then draws it in
    // one call.
    camera_->prepare_render(&hardware, *context_);
    if (backend_ != nullptr)
        backend_->Render(hardware, *context_);
    if (overlay != nullptr)
        overlay->Render(hardware, *context_);
    hardware.render(*context_, hardware);
}

ServiceProvider& ScreenImpl::GetServiceProvider()
{
    return root_;
}

void ScreenImpl::SetInputEnabled(bool enabled)
{
    input_wanted_ = enabled;
    ApplyInputState();
}

void ScreenImpl::ApplyInputState()
{
    // Enabling input during loading thus only records the wish; the LoadingFinished slot turns it
    // on.
    if (input_wanted_ && !waiting_for_loading_)
        pointer_input_.Enable();
    else
        pointer_input_.Disable();
}

Screen::Screen(std::unique_ptr<ScreenImpl> impl) : impl_(std::move(impl)) {}

Screen::~Screen() = default;

} // namespace game
