/*
 * Builds the game on the engine's services and runs it frame by frame. The constructor may read
 * the game definition early to place the window; Initialize takes that one over or reads its own,
 * then makes the root whose screens update steps and render draws. Until then definition_ and
 * root_ are null, which the getters and the frame code allow for. The game's cursor and the
 * system's pointer are switched as a pair, with system_cursor_ holding the player's choice.
 */
#include "quobble/app/quobble_application.h"

#include <algorithm>
#include <string>
#include <utility>

#include "game/game_definition.h"
#include "game/root.h"
#include "game/screen_manager.h"
#include "game/services/text_service.h"
#include "norv/core/clock.h"
#include "norv/core/code_page.h"
#include "norv/core/gluck.h"
#include "norv/input/manager.h"
#include "norv/lib3d/node/factory.h"
#include "norv/resource/resource_manager.h"
#include "platform/message_box.h"
#include "platform/random.h"
#include "platform/window.h"
#include "quobble/app/game_definition_file.h"
#include "quobble/app/game_environment_provider.h"
#include "quobble/app/resource_configuration.h"
#include "quobble/app/screen_backends.h"
#include "quobble/app/sound_manager.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/preloader.h"
#include "quobble/profiles/balance.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/screen/game_screen.h"
#include "quobble/tutorial/tutorial_node_types.h"

namespace {

constexpr const char* quobble_application_where = "QuobbleApplication::Initialize";
constexpr double longest_step = 0.1;
const char loading_scene[] = "data/loading/loading.scene";
// The scenery's pictures: water and clouds.
constexpr int scenery_preload_set = 0;

// What Get answers with: set by the constructor, and cleared by the destructor of the same object.
QuobbleApplication* application = nullptr;

// The definition with the game's screens. Throws norv::GluckBadResource.
std::unique_ptr<game::GameDefinition> ReadDefinition(QuobbleApplication& application,
                                                     const norv::FilesystemString& path)
{
    auto definition = std::make_unique<game::GameDefinition>();
    // The screen classes must be known before the read, which finds them by the names in the
    // files.
    RegisterScreenBackends(definition->GetBackendFactory(), application);
    ReadGameDefinition(*definition, path);
    return definition;
}

// Runs while the engine's application is being made, before the device: the
// application is not whole yet, so only its finished parts are touched. A
// definition that fails is Initialize's failure, at its place in the start;
// the window then stays as it is.
void PlaceStartWindow(StartDefinition& start, QuobbleApplication& application, norv::Window& window)
{
    // Set ahead of the read, so that a failure too is tied to the path it belongs to.
    start.start_path = PickGameDefinition();
    try {
        start.start_definition = ReadDefinition(application, start.start_path);
    } catch (const norv::Gluck&) {
        start.start_failure = std::current_exception();
        return;
    }
    // The size comes first, so that centring works with the final size.
    window.set_client_size(static_cast<int>(start.start_definition->GetWindowWidth()),
                           static_cast<int>(start.start_definition->GetWindowHeight()));
    if (PlayerManager::Instance().GetCurrentPlayer().IsFullScreen())
        window.enter_fullscreen();
    else
        window.center();
}

} // namespace

QuobbleApplication::QuobbleApplication(const norv::String& title, const norv::String& command_line,
                                       bool place_window)
    : norv::logs::Creator(title),
      norv::resource::Creator(ResourceConfiguration),
      norv::WindowCreator(512, 512, false),
      norv::input::hard::windows::Creator(true, true),
      norv::lib3d::Application(title, command_line, nullptr,
                               [this, place_window](norv::Window& window) {
                                   // The application's own members, such as definition_, are not
                                   // constructed yet at this point, so the results go into the
                                   // StartDefinition base.
                                   if (place_window)
                                       PlaceStartWindow(*this, *this, window);
                               }),
      loading_root_("LoadingRoot")
{
    // Set only once the bases are made, so Get does not answer with this object while the start
    // window is being placed; ReadDefinition is handed the application instead.
    application = this;
    // The size is asked for afresh through this object, so it is 0 by 0 until Initialize has set
    // definition_. As the function holds this, the destructor has to take it out again.
    Sizes::SetWindowSource([this] { return Sizes::WindowSize{GetWindowWidth(), GetWindowHeight()}; });
    show_system_cursor(false);
}

QuobbleApplication::~QuobbleApplication()
{
    // Players are loaded by the start or Initialize; without them there is
    // nothing to keep.
    if (PlayerManager::Exists()) {
        PlayerManager::Instance().SaveAll();
        PlayerManager::Reset();
    }
    preloader_.reset();
    // The screens die before the definition that made them.
    root_.reset();
    definition_.reset();
    // Still set only when Initialize never got as far as taking it over.
    start_definition.reset();
    // The game's node types go with the application, as the engine's do.
    UnregisterTutorialNodeTypes();
    // If another application has been made since, the pointer and the window source are that one's
    // and stay.
    if (application == this) {
        application = nullptr;
        Sizes::SetWindowSource(nullptr);
    }
}

QuobbleApplication* QuobbleApplication::Get()
{
    return application;
}

void QuobbleApplication::Initialize(const norv::FilesystemString& path, std::optional<std::uint32_t> seed)
{
    PlayerManager& players = PlayerManager::Instance();
    // The rooms below sound through the game sound; the player's choices go
    // into it.
    SoundManager& sound = SoundManager::Instance();
    GameSound::Install(sound);
    players.ApplySoundSettings();
    RegisterTutorialNodeTypes();
    sound.PlayMainTheme();
    norv::platform::srand15(seed.value_or(static_cast<std::uint32_t>(norv::get_ticks())));
    preloader_ = std::make_unique<Preloader>(scenery_preload_set);

    // Read into a local first: if this throws, the definition and root of an earlier Initialize
    // are still in place.
    std::unique_ptr<game::GameDefinition> definition = TakeStartDefinition(path);
    if (definition == nullptr)
        definition = ReadDefinition(*this, path);
    // On a repeated call the old screens have to go before the assignment below destroys the
    // definition that made them.
    root_.reset();
    definition_ = std::move(definition);
    // definition_ is already set here, so screens that ask for the window's size while they are
    // made get the real one.
    root_ = definition_->CreateRoot(this);
    change_cursor(definition_->GetCursorPath(), false);

    const norv::FilesystemString loading(loading_scene, true);
    // Opened only to tell a missing file from one that does not parse, which is reported
    // separately below.
    if (norv::resource::open(loading) == nullptr)
        throw norv::GluckBadResource(quobble_application_where, "Failed to load", loading);
    if (!norv::lib3d::node::load_scene_into(loading_root_, loading))
        throw norv::GluckBadResource(quobble_application_where, "Parse failed", loading);

    Balance::Instance();
    SetSystemCursor(PlayerManager::Instance().GetCurrentPlayer().IsSystemCursor());
}

std::unique_ptr<game::GameDefinition> QuobbleApplication::TakeStartDefinition(const norv::FilesystemString& path)
{
    // Both are moved out before the paths are compared, so they can be used once at most. If the
    // start read "data/quobble_wide.game" and path is "data/quobble.game", the wide definition is
    // freed on return and the caller reads its own.
    std::unique_ptr<game::GameDefinition> definition = std::move(start_definition);
    const std::exception_ptr failure = std::exchange(start_failure, nullptr);
    if (start_path != path)
        return nullptr;
    // Rethrows the original exception, so its type and the resource it names reach the caller of
    // Initialize.
    if (failure != nullptr)
        std::rethrow_exception(failure);
    return definition;
}

unsigned QuobbleApplication::GetWindowWidth() const
{
    return definition_ != nullptr ? definition_->GetWindowWidth() : 0;
}

unsigned QuobbleApplication::GetWindowHeight() const
{
    return definition_ != nullptr ? definition_->GetWindowHeight() : 0;
}

void QuobbleApplication::SetSystemCursor(bool on)
{
    system_cursor_ = on;
    SetCursorVisible(!on);
    show_system_cursor(on);
}

bool QuobbleApplication::update(double seconds)
{
    if (!running_)
        return false;
    // Total time and sound take the whole step, and go on while pictures are waiting.
    total_time_ += seconds;
    norv::noise::Manager::Creator::update(seconds);
    norv::noise::hard::directx8::Creator::update(seconds);
    SoundManager::Instance().update(static_cast<float>(seconds));
    if (!resources_pending()) {
        // After a stall of 2 s the screens move on by 0.1 s only. The shortened value also goes to
        // the engine's step at the end; while pictures are pending that step gets the full time.
        seconds = std::min(seconds, longest_step);
        norv::input::Manager::dispatch_events();
        if (root_ != nullptr)
            root_->Update(seconds);
    }
    return norv::lib3d::Application::update(seconds);
}

bool QuobbleApplication::render()
{
    norv::lib3d::hard::Hardware* hardware = norv::lib3d::Application::get_hardware();
    // start_frame is tested last, so a frame is begun only when it will also be drawn and ended. A
    // skipped frame still answers true.
    if (resources_pending() || hardware == nullptr || !hardware->start_frame())
        return true;
    game::Screen* screen = root_ != nullptr ? root_->GetScreenManager().GetCurrentScreen() : nullptr;
    if (screen != nullptr)
        screen->Render(*hardware, root_->GetOverlay());
    else
        draw_frame();
    // Drawn after the screen so that it lies on top.
    if (!system_cursor_)
        render_cursor(*hardware);
    on_frame_drawn(*hardware);
    hardware->end_frame();
    return true;
}

void QuobbleApplication::draw_frame()
{
    // The whole window, which a new context's viewport is not.
    norv::lib3d::hard::Hardware& hardware = *norv::lib3d::Application::get_hardware();
    frame_context_.reset();
    frame_context_.viewport = {-1, 1, 1, -1};
    hardware.render(frame_context_, hardware);
}

bool QuobbleApplication::pause_when_inactive()
{
    return GameScreen::Current() == nullptr || GameScreen::IsPauseSettled();
}

void QuobbleApplication::on_deactivate()
{
    active_ = false;
    if (GameScreen* level = GameScreen::Current())
        level->SetPaused(true);
    SoundManager& sound = SoundManager::Instance();
    // Pauses are counted, and on_activate takes this one back. Calling SetMusicEnabled with the
    // unchanged music_on makes the sound apply the new count.
    sound.pause_count += 1;
    sound.SetMusicEnabled(sound.music_on);
    SetCursorVisible(system_cursor_);
    // While the quit question is open the full-screen window stays up, since losing the focus to
    // that box must not minimise the game behind it.
    if (get_window().is_fullscreen() && !quit_box_)
        minimize_window();
    show_system_cursor(true);
    // A step of no length runs the sound and the screens once more without advancing the time; its
    // answer is not needed.
    update(0);
}

// Undoes on_deactivate for the music and the cursors. A level that was paused there is not resumed
// here.
void QuobbleApplication::on_activate()
{
    active_ = true;
    SoundManager& sound = SoundManager::Instance();
    // An activation without a deactivation before it leaves the count at 0 instead of -1, which
    // would cancel out the next pause.
    sound.pause_count = std::max(sound.pause_count - 1, 0);
    sound.SetMusicEnabled(sound.music_on);
    // Made visible in either mode, because render draws it only while system_cursor_ is off.
    SetCursorVisible(true);
    show_system_cursor(system_cursor_);
}

bool QuobbleApplication::confirm_close()
{
    if (!running_)
        return true;
    show_system_cursor(true);
    SetCursorVisible(system_cursor_);
    // Draws one frame with the game's cursor already hidden, so that no second pointer stands
    // still behind the question.
    render();
    // Tells on_deactivate that the focus is going to the question; it has to be set before the box
    // opens.
    quit_box_ = true;
    norv::WString question;
    // Without a root or a text service the question is asked with an empty text.
    if (game::TextService* texts = root_ != nullptr ? root_->GetService<game::TextService>() : nullptr)
        question = texts->GetText("default", "default", "game_quit");
    const bool yes = ask_quit(question);
    quit_box_ = false;
    SetCursorVisible(true);
    show_system_cursor(system_cursor_);
    return yes;
}

bool QuobbleApplication::resources_pending() const
{
    return get_peak_pending() != 0;
}

void QuobbleApplication::on_frame_drawn(norv::lib3d::hard::Hardware&) {}

bool QuobbleApplication::ask_quit(const norv::WString& question)
{
    norv::String text;
    norv::convert::to_narrow(question, text);
    // Only Yes counts as consent; any other answer keeps the game running.
    return norv::platform::message_box("", std::string(text.data(), text.size()),
                                       norv::platform::MessageBoxButtons::yes_no,
                                       norv::platform::MessageBoxIcon::question) ==
           norv::platform::MessageBoxAnswer::yes;
}

void QuobbleApplication::minimize_window()
{
    norv::platform::show_window(get_window().get_handle(), norv::platform::ShowCommand::minimize);
}

void QuobbleApplication::SetCursorVisible(bool visible)
{
    // This is the cursor the game draws itself; the system's pointer is switched by
    // show_system_cursor.
    get_cursor_root().set_visible(visible);
}
