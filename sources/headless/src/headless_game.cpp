/*
 * Runs the game frame by frame from a script and prints what happens to the run log. ReadScript
 * turns the script into actions keyed by frame, before a game exists. From then on before_frame
 * numbers the frame, moves the fake clock and sends that frame's actions, update runs the step and
 * reports changes of screen and player, and on_frame_drawn may save the picture. Other lines come
 * from callbacks that the constructor puts into the shared GameEvents. A script action that finds
 * no target ends the run through Fail.
 */
#include "quobble/headless/headless_game.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <system_error>
#include <utility>
#include <vector>

#include "game/controls/control.h"
#include "game/controls/control_impl.h"
#include "game/root.h"
#include "game/screen_manager.h"
#include "norv/core/clock.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/node/node.h"
#include "platform/d3d9_gl.h"
#include "platform/synthetic_input.h"
#include "quobble/app/resource_configuration.h"
#include "quobble/headless/png_file.h"
#include "quobble/kit/game_events.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/chain_choice.h"
#include "quobble/play/level.h"
#include "quobble/play/shape.h"
#include "quobble/profiles/level_profile.h"
#include "quobble/profiles/player_manager.h"

namespace {

namespace synthetic = norv::platform::synthetic;

// Whether the node and every ancestor are shown; a control without a node
// counts as shown.
bool IsShown(const norv::lib3d::node::Node* node)
{
    for (; node != nullptr; node = node->get_parent()) {
        if (!node->is_visible())
            return false;
    }
    return true;
}

// The control's node: the one it is bound to, else the one it names in the
// screen's scene (a control not linked to its node names it all the same).
norv::lib3d::node::Node* ControlNode(const game::controls::ControlImpl& impl, norv::lib3d::node::Node* scene)
{
    // The scene is searched only when the control has no bound node but does name one; otherwise
    // the bound node is returned, which may be null.
    if (impl.GetNode() != nullptr || impl.GetNodeName().empty() || scene == nullptr)
        return impl.GetNode();
    return scene->find_node(norv::Atom(impl.GetNodeName()), true);
}

struct Pixel {
    float x;
    float y;
};

// Where a point of the screen's world lies in the window: the pointer's map
// from the window (-1 to 1 across, y up) into the world, solved backwards.
bool WorldToWindow(const norv::math::Matrix4<float>& pointer_to_world, float x, float y, int width, int height,
                   Pixel& pixel)
{
    using Vector = norv::math::Vector3<float>;
    // The images of (0,0), (1,0) and (0,1) give the map's origin and its two axes. The point is
    // then origin + px * across + py * up, solved for px and py by Cramer's rule.
    const Vector origin = pointer_to_world * Vector{0.0f, 0.0f, 0.0f};
    const Vector across = pointer_to_world * Vector{1.0f, 0.0f, 0.0f};
    const Vector up = pointer_to_world * Vector{0.0f, 1.0f, 0.0f};
    const double ax = across.x - origin.x, ay = across.y - origin.y;
    const double ux = up.x - origin.x, uy = up.y - origin.y;
    const double determinant = ax * uy - ux * ay;
    // A zero determinant means the axes are parallel or have no length, so no single window point
    // matches.
    if (!std::isfinite(determinant) || determinant == 0)
        return false;
    const double dx = x - origin.x, dy = y - origin.y;
    const double px = (dx * uy - ux * dy) / determinant;
    const double py = (ax * dy - dx * ay) / determinant;
    // From -1..1 to pixels, with y turned over because window rows count downwards. In an 800 by
    // 600 window px = 0.5 and py = 0.5 give x = 1.5 / 2 * 800 = 600 and y = 0.5 / 2 * 600 = 150.
    pixel.x = static_cast<float>((px + 1) / 2 * width);
    pixel.y = static_cast<float>((1 - py) / 2 * height);
    // The right and bottom edges are outside: in a window 800 wide the last pixel column is 799.
    return pixel.x >= 0 && pixel.x < width && pixel.y >= 0 && pixel.y < height;
}

// A whole decimal number, and nothing else.
bool ReadNumber(const std::string& word, int& number)
{
    std::istringstream digits(word);
    // Reading "12" runs into the end of the text, while "12a" stops before the a and fails. A sign
    // is accepted, so callers must refuse negative numbers themselves.
    return digits >> number && digits.eof();
}

// Queues what a hand on the mouse does for a click at the window pixel. The
// mouse reports only a change, and a screen sees the pointer only once it
// moves: the hand comes from the next pixel, so a click where the last one
// was still reaches a screen built since.
void QueueClick(norv::platform::WindowHandle window, int x, int y)
{
    synthetic::pointer_at(window, x, y);
    // In column 0 there is no pixel to the left, so the hand comes from column 1.
    synthetic::mouse_move(window, x > 0 ? x - 1 : x + 1, y);
    synthetic::mouse_move(window, x, y);
    synthetic::mouse_button(window, 0, true, x, y);
    synthetic::mouse_button(window, 0, false, x, y);
}

// The tutorial scripts levels load and the hints they show and hide.
void report_tutorials(RunLog& log)
{
    // The callbacks hold the log and not the game, so they need the log to live for as long as
    // events can be raised.
    GameEvents& events = GameEvents::Get();
    events.tutorial_loaded = [&log](const std::string& name) { log.Print("tutorial", name); };
    events.hint_shown = [&log](int index, const std::string& scene) {
        log.Print("hint", "shown " + std::to_string(index) + " " + scene);
    };
    events.hint_hidden = [&log](int index) { log.Print("hint", "hidden " + std::to_string(index)); };
}

} // namespace

// The creators are virtual bases, so this most derived class has to initialise them itself, and
// they are built before QuobbleApplication. Their arguments in QuobbleApplication's own
// constructor do not count here.
HeadlessGame::HeadlessGame(const DeveloperOptions& options, headless::Script script, const norv::String& title,
                           RunLog& log)
    : norv::logs::Creator(title),
      norv::resource::Creator(ResourceConfiguration),
      norv::WindowCreator(512, 512, false),
      norv::input::hard::windows::Creator(true, true),
      QuobbleApplication(title, norv::String(options.command_line.c_str()), true),
      script_(std::move(script)),
      log_(log),
      png_every_(options.png_every),
      png_folder_(options.png_folder)
{
    set_fixed_step(step);
    // A frame count wins over the script, and script lines beyond it are not sent. Without a count
    // the run lasts until the script's highest frame: lines at 5 and 90 give 90. This must read
    // the member, as the parameter was moved from.
    last_frame_ = options.frames > 0 ? options.frames : (script_.empty() ? 0 : script_.rbegin()->first);
    if (png_every_ > 0) {
        // A folder that cannot be made fails at the first frame written, naming it.
        std::error_code ignored;
        std::filesystem::create_directories(png_folder_, ignored);
    }
    GameEvents& events = GameEvents::Get();
    events.effect_played = [&log](int number) { log.Print("effect", std::to_string(number)); };
    events.music_requested = [&log](const std::string& name) { log.Print("music", name); };
    events.file_saved = [&log](const std::string& file) { log.Print("save", file); };
    events.level_started = [&log](int number, int mode, const std::string& file) {
        log.Print("level", "start " + std::to_string(number) + " " + std::to_string(mode) + " " + file);
    };
    events.level_ended = [&log](bool won, int score, int turns, int combo) {
        log.Print("level", std::string("end ") + (won ? "won " : "lost ") + std::to_string(score) + " " +
                               std::to_string(turns) + " " + std::to_string(combo));
    };
    events.pause_changed = [&log](bool paused) { log.Print("pause", paused ? "on" : "off"); };
    events.page_shown = [&log](int page) { log.Print("page", std::to_string(page)); };
    report_tutorials(log);
    events.leaderboard_row = [&log](int mode, const std::string& value, const std::string& text) {
        log.Print("leaderboard", (mode == LevelProfile::Zen ? "zen " : "standard ") + value + " " + text);
    };
    ReportAchievements();
}

void HeadlessGame::ReportAchievements()
{
    // A local reference lets the callback capture the log alone; naming log_ in it would capture
    // this.
    RunLog& log = log_;
    GameEvents::Get().achievement_unlocked = [&log](const std::string& name) { log.Print("achievement", name); };
}

void HeadlessGame::ReportScreen()
{
    // The root and the current screen can both be missing, and then nothing is printed.
    game::Root* root = GetRoot();
    game::Screen* screen = root != nullptr ? root->GetScreenManager().GetCurrentScreen() : nullptr;
    if (screen == nullptr)
        return;
    norv::lib3d::node::RootNode* scene = screen->GetImpl().GetRootNode();
    // A screen that died leaves the pointer empty.
    if (shown_.get() == scene)
        return;
    // Screens are told apart by their scene and not by class, so a second screen of the same class
    // is printed again.
    shown_.assign(scene);
    const norv::String& backend = screen->GetImpl().GetBackendClass();
    // A dash stands for an empty class name, so the line keeps its number of words.
    log_.Print("screen", backend.empty() ? "-" : std::string(backend.data(), backend.size()));
    log_.Print("history", std::to_string(root->GetScreenManager().GetHistory().size()));
}

void HeadlessGame::ReportProfile()
{
    PlayerManager& players = PlayerManager::Instance();
    const int position = players.GetCurrentPosition();
    const norv::String& name = players.GetCurrentPlayer().GetName();
    std::string shown(name.begin(), name.end());
    // Both are compared, so a rename at the same position is reported as well.
    if (position == profile_position_ && shown == profile_name_)
        return;
    // The first call only records the player, since there is nothing yet to compare with.
    const bool first = profile_position_ == -2;
    profile_position_ = position;
    profile_name_ = std::move(shown);
    if (!first)
        log_.Print("profile", std::to_string(position) + " " + profile_name_);
}

void HeadlessGame::before_frame()
{
    // After the last frame the run ends as a confirmed close does.
    if (log_.frame >= last_frame_ || !IsRunning()) {
        // With last_frame_ at 3, three calls run frames 1 to 3 and the fourth stops the run.
        StopRunning();
        return;
    }
    // Counted before the script lines are sent, so what they print carries this frame's number.
    log_.frame += 1;
    norv::advance_fake_clock(step);
    const auto [first, last] = script_.equal_range(log_.frame);
    // IsRunning is asked before each line, so a line that fails the run keeps the rest of the
    // frame's lines from being sent.
    for (auto line = first; line != last && IsRunning(); ++line) {
        if (!line->second.send(get_window().get_handle()))
            throw norv::Gluck("HeadlessGame::before_frame",
                              norv::String(("Could not send \"" + line->second.line + "\"").c_str()));
        // Reported after each line, so a screen that one line brings up is printed even if the
        // next line replaces it.
        ReportScreen();
    }
}

bool HeadlessGame::update(double seconds)
{
    // The frame's own step; a deactivation's step of 0 s always runs.
    if (seconds > 0) {
        // Decided anew at each timed step; render relies on the value left here.
        resting_ = !IsActive() && pause_when_inactive();
        if (resting_)
            return IsRunning();
        // Set only after the resting check, so a resting frame never counts as stepped and no
        // picture is written for it.
        stepped_ = true;
        finish_realising();
        // What the game starts with is no change.
        if (profile_position_ == -2)
            ReportProfile();
    }
    const bool running = QuobbleApplication::update(seconds);
    ReportScreen();
    // A step of 0 s is not the frame's end, so a change of player waits for the timed step.
    if (seconds > 0)
        ReportProfile();
    return running;
}

bool HeadlessGame::render()
{
    // Nothing is drawn for a resting or ended game, and the answer is still true.
    if (resting_ || !IsRunning())
        return true;
    finish_realising();
    return QuobbleApplication::render();
}

void HeadlessGame::on_frame_drawn(norv::lib3d::hard::Hardware& hardware)
{
    // The test for a positive interval comes before the remainder, which would otherwise divide by
    // 0. An interval of 10 writes frames 10, 20 and so on.
    if (stepped_ && png_every_ > 0 && log_.frame % png_every_ == 0)
        WriteFrame(hardware);
    // Cleared after any drawing, so drawing again within the same frame does not write its picture
    // twice.
    stepped_ = false;
}

void HeadlessGame::WriteFrame(norv::lib3d::hard::Hardware& hardware)
{
    // The pixels can only be read through this kind of device; for any other the cast gives null
    // and the run fails with an exception.
    auto* device = dynamic_cast<norv::lib3d::hard::directx8::Hardware*>(&hardware);
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    if (device == nullptr || !norv::platform::d3d9::read_back_buffer(*device->get_device(), width, height, pixels))
        throw norv::Gluck("HeadlessGame::WriteFrame", "The frame cannot be read back");
    char name[32];
    // Frame 30 becomes /frame-000030.png. The zeros make the names sort in frame order up to
    // 999999, and the 32 bytes hold even the largest int.
    std::snprintf(name, sizeof name, "/frame-%06d.png", log_.frame);
    headless::write_png(png_folder_ + name, width, height, pixels);
}

// Looks for the control on the current screen and clicks the middle of its rectangle. Hidden,
// disabled and off-window controls are passed over, and index picks among those that are left,
// from 0.
bool HeadlessGame::Click(const std::string& name, int index)
{
    game::Root* root = GetRoot();
    game::Screen* screen = root != nullptr ? root->GetScreenManager().GetCurrentScreen() : nullptr;
    int width = 0;
    int height = 0;
    get_window().get_client_size(width, height);
    const norv::Atom atom(name.c_str());
    if (screen != nullptr) {
        const auto& pointer_to_world = screen->GetImpl().GetPointerInput().GetPointerToWorld();
        norv::lib3d::node::Node* scene = screen->GetImpl().GetRootNode();
        for (const auto& control : screen->GetImpl().GetControls().GetControls()) {
            // A control without a name of its own is known by the name of its node.
            const bool named = control->GetName().get_name().empty() ? control->GetNodeName() == name.c_str()
                                                                       : control->GetName() == atom;
            // A control without an implementation has no rectangle to hit.
            game::controls::ControlImpl* impl = control->GetImpl();
            if (!named || impl == nullptr || !control->IsEnabled() || !IsShown(ControlNode(*impl, scene)))
                continue;
            Pixel pixel{};
            const game::controls::HitRect& bounds = impl->GetBounds();
            // The index goes down only for a control whose centre lies in the window, because the
            // || stops earlier for the others. With index 1 the first such control brings it to 0
            // and is skipped, and the second is clicked.
            if (!WorldToWindow(pointer_to_world, (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2,
                               width, height, pixel) ||
                index-- > 0)
                continue;
            // Cutting off the fraction keeps the pixel inside the window: 799.9 becomes 799, where
            // rounding would give 800.
            const int x = static_cast<int>(pixel.x);
            const int y = static_cast<int>(pixel.y);
            QueueClick(get_window().get_handle(), x, y);
            log_.Print("click", name + " " + std::to_string(x) + " " + std::to_string(y));
            return true;
        }
    }
    Fail("no control " + name);
    return false;
}

void HeadlessGame::Choose(int number, int mode)
{
    // Only a pointer to the profile is set; no level starts and no screen changes here.
    LevelManager& levels = PlayerManager::Instance().GetCurrentPlayer().GetLevels();
    if (levels.HasLevel(number, mode))
        CurrentLevelProfile = &levels.GetLevelProfile(number, mode);
    else
        Fail("no level " + std::to_string(number));
}

void HeadlessGame::TapChain()
{
    Level* level = Level::Current();
    const ChainChoice chosen = level != nullptr ? ChooseChain(*level) : ChainChoice{};
    // Having no level or no chain is a normal result: it is logged and the run goes on, unlike a
    // control that Click cannot find.
    if (chosen.shape == nullptr) {
        log_.Print("tap-chain", "none");
        return;
    }
    // The level's pointer mapping backwards: the mouse axes span the game
    // definition's window over the client pixels, the field shifted right
    // by its offset, y up.
    const Sizes& sizes = Sizes::Instance();
    // Without a window size in the game definition the field itself spans the client area, with no
    // offset.
    double width = sizes.GetGameFieldWidth();
    double height = sizes.GetGameFieldHeight();
    double offset = 0;
    if (GetWindowWidth() > 0) {
        width = GetWindowWidth();
        height = GetWindowHeight();
        offset = sizes.GetFieldOffsetX(GetWindowWidth());
    }
    int client_width = 0;
    int client_height = 0;
    get_window().get_client_size(client_width, client_height);
    const auto& centre = chosen.shape->GetPixelPosition();
    // With the centre at (100, 200), an offset of 50, a size of 800 by 600 and a client area of
    // 1600 by 1200, x is 150 * 1600 / 800 = 300 and y is (600 - 200) * 1200 / 600 = 800.
    const int x = static_cast<int>(std::lround((centre.x + offset) * client_width / width));
    const int y = static_cast<int>(std::lround((height - centre.y) * client_height / height));
    QueueClick(get_window().get_handle(), x, y);
    log_.Print("tap-chain", std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(chosen.length));
}

void HeadlessGame::Fail(const std::string& what)
{
    // Nothing is thrown: the caller returns as usual, and the loop in before_frame then sees that
    // the game no longer runs.
    log_.Print("error", what);
    failure_ = 1;
    StopRunning();
}

// The slot is a reference to the caller's pointer, which may still be null while the script is
// read. The actions keep that reference, so the pointer itself must outlive the script and must be
// set before the first line is sent.
headless::Script HeadlessGame::ReadScript(const std::string& path, HeadlessGame* const& slot)
{
    using Words = std::istringstream;
    return headless::read_script(path, {
        {"mouse", headless::read_placed_mouse},
        {"click",
         [&slot](Words& words) -> headless::Send {
             std::string name;
             std::string more;
             int index = 0;
             if (!(words >> name))
                 return nullptr;
             // The index is optional and starts as 0. A word that is no number, a negative number
             // or a further word makes the whole line unreadable.
             if ((words >> more) && (!ReadNumber(more, index) || index < 0 || (words >> more)))
                 return nullptr;
             // True even if Click finds nothing, since Click has then already failed the run;
             // false would make before_frame throw as well.
             return [&slot, name, index](norv::platform::WindowHandle) {
                 slot->Click(name, index);
                 return true;
             };
         }},
        {"exit",
         [&slot](Words& words) -> headless::Send {
             std::string name;
             std::string more;
             if (!(words >> name) || (words >> more))
                 return nullptr;
             return [&slot, name](norv::platform::WindowHandle) {
                 // Without a root the line does nothing and still counts as sent.
                 if (game::Root* root = slot->GetRoot())
                     root->GetScreenManager().Exit(name.c_str());
                 return true;
             };
         }},
        {"choose",
         [&slot](Words& words) -> headless::Send {
             std::string word;
             std::string more;
             int number = 0;
             int mode = LevelProfile::Standard;
             if (!(words >> word) || !ReadNumber(word, number))
                 return nullptr;
             // "choose 12" takes level 12 in standard mode and "choose 12 zen" in zen mode; any
             // other second word, or a third one, is refused.
             if (words >> more) {
                 if (more != "zen" || (words >> more))
                     return nullptr;
                 mode = LevelProfile::Zen;
             }
             return [&slot, number, mode](norv::platform::WindowHandle) {
                 slot->Choose(number, mode);
                 return true;
             };
         }},
        {"tap-chain",
         [&slot](Words& words) -> headless::Send {
             std::string more;
             // The verb takes no words, so anything after it makes the line unreadable.
             if (words >> more)
                 return nullptr;
             return [&slot](norv::platform::WindowHandle) {
                 slot->TapChain();
                 return true;
             };
         }},
    });
}
