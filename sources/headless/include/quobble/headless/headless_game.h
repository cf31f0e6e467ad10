#pragma once
// The game run headless and repeatably: every frame lasts 1/64 s on a fake
// clock, input comes only from a script, and standard output holds only the
// run's lines ("screen", "history", "click", "tap-chain", "level", "pause",
// "leaderboard", "effect", "music", "save", "profile", "page", "tutorial",
// "hint", "error"; the program adds "start" and "exit"), each with the frame
// it happened in.

#include <string>

#include "norv/core/trackable.h"
#include "quobble/app/quobble_application.h"
#include "quobble/headless/developer_options.h"
#include "quobble/headless/run_log.h"
#include "quobble/headless/window_script.h"

class HeadlessGame : public QuobbleApplication {
public:
    static constexpr double step = 1.0 / 64.0;

    // The log outlives the game, whose shut-down saves it reports.
    HeadlessGame(const DeveloperOptions& options, headless::Script script, const norv::String& title, RunLog& log);

    // Reads the script before any game exists; its "click", "exit",
    // "choose" and "tap-chain" lines act on the game in the slot when their
    // frame comes. A line that does
    // not read throws norv::Gluck naming it.
    static headless::Script ReadScript(const std::string& path, HeadlessGame* const& slot);
    // Prints the current screen's class when the screen is not the one
    // printed last, and then how many screens the history keeps.
    void ReportScreen();
    // Prints the current player's position and name at the end of a frame
    // that changed either.
    void ReportProfile();
    // "achievement F NAME" for each unlock in the current player's
    // collection.
    void ReportAchievements();
    // 1 after an "error" line, else 0.
    int GetFailure() const { return failure_; }

    void before_frame() override;
    bool update(double seconds) override;
    bool render() override;

protected:
    void on_frame_drawn(norv::lib3d::hard::Hardware& hardware) override;

private:
    // False, with the "error" line printed and the run ending, when the
    // current screen has no such control.
    bool Click(const std::string& name, int index);
    // Makes the current player's level of that number and mode the one the
    // next game screen plays; ends the run as Click does when the player's
    // list lacks it.
    void Choose(int number, int mode);
    // Taps the chain the developer tool's "tap-chain" would, where the
    // level's pointer mapping puts its first shape.
    void TapChain();
    // The pointer's end of the run: fails the run with "error F WHAT".
    void Fail(const std::string& what);
    void WriteFrame(norv::lib3d::hard::Hardware& hardware);

    headless::Script script_;
    RunLog& log_;
    int last_frame_ = 0;
    int png_every_ = 0;
    std::string png_folder_;
    int failure_ = 0;
    // The frame's step ran, so its drawing is the frame's own.
    bool stepped_ = false;
    // The window is inactive and the game runs no frames.
    bool resting_ = false;
    norv::TrackingPointer shown_;
    // The current player as last seen; a position of -2 before the first
    // frame.
    int profile_position_ = -2;
    std::string profile_name_;
};
