#pragma once
// The game's application: it builds the engine's services, reads the game
// definition with its screens, and drives one frame at a time from the main
// loop. Game code reaches it through Get().

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

#include "norv/core/filesystem_string.h"
#include "norv/input/hard/windows/creator.h"
#include "norv/lib3d/application.h"
#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/render_context.h"
#include "norv/noise/hard/directx8/creator.h"
#include "norv/noise/hard/null/hardware.h"
#include "norv/noise/manager.h"
#include "quobble/menus/menu_application.h"

class Preloader;

namespace game {
class GameDefinition;
class Root;
} // namespace game

// The game definition a start reads for the window before the device is
// made, or its read's failure, until Initialize takes it over. A base of the
// application, so it is there while the engine's application makes the
// device, and gone before the engine's services it was read with.
struct StartDefinition {
    norv::FilesystemString start_path;
    std::unique_ptr<game::GameDefinition> start_definition;
    std::exception_ptr start_failure;
};

// The engine services are virtual bases, listed so they are made in this
// order and destroyed in the reverse one.
class QuobbleApplication : public virtual norv::noise::hard::HardwareManager::Creator,
                           public virtual norv::logs::Creator,
                           public virtual norv::resource::Creator,
                           public virtual norv::resource::ActiveMultithreaded::Creator,
                           public virtual norv::animate::Soul::Creator,
                           public virtual norv::strings::Creator,
                           public virtual norv::noise::Manager::Creator,
                           public virtual norv::lib3d::hard::Manager::Creator,
                           public virtual norv::lib3d::hard::directx8::Creator,
                           public virtual norv::WindowCreator,
                           public virtual norv::input::hard::HardwareManager::Creator,
                           public virtual norv::input::Manager::Creator,
                           public virtual norv::input::hard::windows::Creator,
                           public virtual norv::noise::hard::null::Creator,
                           public virtual norv::noise::hard::directx8::Creator,
                           public virtual norv::lib3d::NodeTypes,
                           public virtual norv::lib3d::node::TextLibrary,
                           private StartDefinition,
                           public norv::lib3d::Application,
                           public MenuApplication {
public:
    // With place_window, the game definition the desktop's shape picks is
    // read and the players are loaded first, and the window takes the
    // definition's size and the current player's full screen (else the
    // desktop's centre) before the device starts on it, so the start needs
    // no reset.
    QuobbleApplication(const norv::String& title, const norv::String& command_line, bool place_window = false);
    // Saves the settings and every loaded player first.
    ~QuobbleApplication() override;

    // The application of the process, or null.
    static QuobbleApplication* Get();

    // Loads the players and starts the music, keeps the scenery's pictures
    // loaded, reads the game definition at path with the game's screens (or
    // takes the one the start read there, or throws its failure), builds the
    // start screen, the cursor and the loading scene. The random generator
    // starts from seed, else from the clock's tick. Throws
    // norv::GluckBadResource.
    void Initialize(const norv::FilesystemString& path, std::optional<std::uint32_t> seed = std::nullopt);

    // The sound every time; the game's input and screens (with the step
    // clamped to 0.1 s) only while no loaded picture waits to be realised;
    // then the engine's step. False once the game has stopped running.
    bool update(double seconds) override;
    // The current screen, then the game's cursor unless the system's is
    // shown; nothing while loaded pictures are being realised.
    bool render() override;
    // True unless a level is on screen whose pause has not settled yet.
    bool pause_when_inactive() override;
    // Pauses the music (and a running level) and gives the pointer back to
    // the system; in full screen the window is minimised.
    void on_deactivate() override;
    void on_activate() override;
    // The quit question, unless the game has stopped running.
    bool confirm_close() override;

    // The game definition's "Window" size; 0 before Initialize.
    unsigned GetWindowWidth() const override;
    unsigned GetWindowHeight() const;
    norv::Window& GetWindow() const override { return get_window(); }
    // Null before Initialize.
    game::Root* GetRoot() const { return root_.get(); }
    game::GameDefinition* GetGameDefinition() const { return definition_.get(); }
    norv::lib3d::node::RootNode& GetLoadingRoot() { return loading_root_; }

    // The main menu's exit: the next step returns false and the window
    // closes without a question.
    void StopRunning() override { running_ = false; }
    bool IsRunning() const { return running_; }
    bool IsActive() const { return active_; }
    bool IsQuitBoxOpen() const { return quit_box_; }
    double GetTotalTime() const { return total_time_; }
    // The system's pointer in place of the game's cursor.
    bool IsSystemCursor() const override { return system_cursor_; }
    void SetSystemCursor(bool on) override;
    // The main menu's quit button asks as closing the window does.
    bool ConfirmQuit() override { return confirm_close(); }

protected:
    // Loaded pictures wait to be realised: the game neither steps nor draws.
    virtual bool resources_pending() const;
    // A frame is drawn and not shown yet; nothing here. A headless run reads
    // it back.
    virtual void on_frame_drawn(norv::lib3d::hard::Hardware& hardware);
    // The quit question's answer; true for Yes.
    virtual bool ask_quit(const norv::WString& question);
    // Minimises the window (full screen only).
    virtual void minimize_window();

    // A cleared frame with the cursor over it, for when no screen is current.
    void draw_frame();

private:
    void SetCursorVisible(bool visible);
    // The definition the start read at path, or its failure thrown; null
    // when it read none there. The start's is dropped either way.
    std::unique_ptr<game::GameDefinition> TakeStartDefinition(const norv::FilesystemString& path);

    std::unique_ptr<game::GameDefinition> definition_;
    std::unique_ptr<game::Root> root_;
    norv::lib3d::node::RootNode loading_root_;
    double total_time_ = 0;
    bool running_ = true;
    bool quit_box_ = false;
    bool system_cursor_ = false;
    bool active_ = true;
    // Kept from frame to frame with its room.
    norv::lib3d::RenderContext frame_context_;
    std::unique_ptr<Preloader> preloader_;
};
