#pragma once
// The game definition (root "Game"): the window size ("Window"), the screen
// flow ("ScreenFlow"), the string table ("Strings"), the cursor scene
// ("Cursor") and the debug scene ("Debug"). The application fills the backend
// factory (and, when it has any, the selector and trigger factories) before
// the file is read, and builds the framework's root from it.
//
// An active "Debug" scene is loaded into the definition's loading root when
// the root is built, and the root's frame-rate overlay draws it: the
// definition outlives the root.

#include <cstdint>
#include <memory>

#include "game/flow/selector.h"
#include "game/screen_backend.h"
#include "game/service_provider.h"
#include "norv/core/filesystem_string.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/xml/object.h"

namespace norv::lib3d {
class Application;
}

namespace game {

class FrameRateOverlay;
class Root;
class TextService;

namespace flow {
class Manager;
}

class GameDefinition : public norv::xml::ObjectANSI {
public:
    // Window sizes above this are refused.
    static constexpr std::uint32_t max_window_side = 16384;

    GameDefinition();
    ~GameDefinition() override;

    // Builds the root with the definition's services and factories and hands
    // it the flow, which builds the start screen at once; with "Debug"
    // active it gives the root the frame-rate overlay. Throws
    // norv::GluckBadResource when the active debug scene does not load or
    // lacks its "Camera" child or its "FPS" Text node.
    std::unique_ptr<Root> CreateRoot(norv::lib3d::Application* application);

    std::uint32_t GetWindowWidth() const { return window_width_; }
    std::uint32_t GetWindowHeight() const { return window_height_; }
    const norv::FilesystemString& GetCursorPath() const { return cursor_path_; }
    const norv::FilesystemString& GetDebugScenePath() const { return debug_scene_path_; }
    bool IsDebugActive() const { return debug_active_; }
    // Null once the root has the flow, or when no "ScreenFlow" was read.
    flow::Manager* GetFlowManager() const { return flow_.get(); }
    ServiceProvider& GetServices() { return services_; }

    ScreenBackendFactory& GetBackendFactory() { return backends_; }
    flow::SelectorFactory& GetSelectorFactory() { return selectors_; }
    flow::TriggerFactory& GetTriggerFactory() { return triggers_; }

    // Throws norv::Gluck or norv::GluckBadResource on a failure the file
    // format names; answers false on any other refusal.
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;

private:
    bool ReadWindow(norv::xml::StreamResourceImpl& parser);
    bool ReadScreenFlow(norv::xml::StreamResourceImpl& parser);
    bool ReadStrings(norv::xml::StreamResourceImpl& parser);
    bool ReadDebug(norv::xml::StreamResourceImpl& parser);
    std::unique_ptr<FrameRateOverlay> LoadDebugScene();

    std::uint32_t window_width_ = 0;
    std::uint32_t window_height_ = 0;
    std::unique_ptr<flow::Manager> flow_;
    norv::FilesystemString cursor_path_;
    norv::FilesystemString debug_scene_path_;
    ScreenBackendFactory backends_;
    flow::TriggerFactory triggers_;
    flow::SelectorFactory selectors_;
    ServiceProvider services_;
    // The one that services_ holds, until the root takes it.
    TextService* text_service_ = nullptr;
    bool debug_active_ = false;
    norv::lib3d::node::RootNode loading_root_;
};

} // namespace game
