/*
 * Runs an application through scripted frames and checks when its loop draws, waits, closes and
 * ends, and how calls from other threads reach it. ScriptedApplication counts frames from one and
 * runs the script entry of that number inside the frame's update; the update numbered last_frame
 * answers false, which asks for a close. A last_frame of 0 matches no frame, so such a run has to
 * be ended by a close, a quit or a signal. run_guarded() adds a watchdog that sets timed_out,
 * which tells a loop that hung from one that ended by itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <thread>
#include <vector>

#include "norv/animate/soul.h"
#include "norv/application/recording_handler.h"
#include "norv/application/scripted_application.h"
#include "norv/core/log.h"
#include "platform/messages.h"
#include "platform/synthetic_input.h"
#include "platform/window.h"

namespace norv {
namespace {

using testing_support::RecordingHandler;
using testing_support::ScriptedApplication;
using Log = std::vector<std::string>;

// What run() answers however the loop ends, even when the quit message was posted with 0.
constexpr int run_result = 190106783;

long count(const std::vector<unsigned>& seen, unsigned message)
{
    return std::count(seen.begin(), seen.end(), message);
}

TEST(Application, BuildsTheChainAndTitlesTheWindowWithItsName)
{
    ScriptedApplication application;
    // Building the application also builds the log, so asking for it must not throw from here on.
    EXPECT_NO_THROW(logs::log());
    EXPECT_EQ(platform::get_window_title(application.window()), "Scripted");
    EXPECT_FALSE(platform::is_window_visible(application.window()));
}

TEST(Application, AStepThatAnswersFalseClosesTheWindowOnce)
{
    ScriptedApplication application;
    // Made after the application, so it is asked behind it and sees a close only if the
    // application left it unanswered.
    RecordingHandler after(application);
    EXPECT_EQ(application.run_guarded(), run_result);
    EXPECT_FALSE(application.timed_out);
    // last_frame is left at its default of 3.
    EXPECT_EQ(application.frames, 3);
    // The closing frame still draws.
    EXPECT_EQ(application.renders, 3);
    EXPECT_EQ(count(after.seen, platform::wm_close), 1);
    EXPECT_EQ(count(after.seen, platform::wm_destroy), 1);
    EXPECT_TRUE(platform::is_window_destroyed(application.window()));
}

TEST(Application, TheCloseButtonPassesTheHandlers)
{
    ScriptedApplication application;
    application.last_frame = 0;
    application.script[2] = [&] { platform::synthetic::close_button(application.window()); };
    EXPECT_EQ(application.run_guarded(), run_result);
    EXPECT_FALSE(application.timed_out);
    EXPECT_EQ(std::count(application.log.begin(), application.log.end(), "close"), 1);
    // Frame 2, in which the button was pressed, is finished; a third one does not start.
    EXPECT_EQ(application.frames, 2);
}

// The system's request to end asks no handler whether to close: a refusing
// one does not keep the program, and the frame after it never runs.
TEST(Application, TheSystemsRequestToEndEndsTheLoopAskingNothing)
{
    ScriptedApplication application;
    application.last_frame = 0;
    application.refusals = 1;
    application.script[2] = [] { platform::synthetic::quit_request(); };
    EXPECT_EQ(application.run_guarded(), run_result);
    EXPECT_FALSE(application.timed_out);
    EXPECT_EQ(std::count(application.log.begin(), application.log.end(), "close"), 0);
    EXPECT_EQ(application.frames, 2);
}

// A signal wakes a loop that waits for messages (an inactive, paused window)
// and ends it.
TEST(Application, EachEndSignalEndsAWaitingLoop)
{
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(number);
        ScriptedApplication application;
        application.last_frame = 0;
        // pause is left on, so losing the focus stops the frames. The signal then has to end the
        // waiting itself, as no later update could notice it.
        application.script[2] = [&] {
            platform::synthetic::focus(application.window(), false);
            std::raise(number);
        };
        EXPECT_EQ(application.run_guarded(), run_result);
        EXPECT_FALSE(application.timed_out);
        EXPECT_EQ(application.frames, 2);
    }
}

TEST(Application, ARefusedCloseKeepsTheWindowAndTheFrames)
{
    ScriptedApplication application;
    // Two refusals are spent on three closes. The button in frame 2 is refused first. Frame 4 sets
    // last_frame to 5, so update 5 answers false and its close is refused as well. Frames 6 and 7
    // go on because their numbers differ from 5, and the button in frame 7 finds no refusal left.
    // That makes three closes and seven frames.
    application.refusals = 2;
    application.last_frame = 0;
    // A refused close from the step must not stop the frames either.
    application.script[2] = [&] { platform::synthetic::close_button(application.window()); };
    application.script[4] = [&] { application.last_frame = 5; };
    application.script[7] = [&] { platform::synthetic::close_button(application.window()); };
    EXPECT_EQ(application.run_guarded(), run_result);
    EXPECT_FALSE(application.timed_out);
    EXPECT_EQ(std::count(application.log.begin(), application.log.end(), "close"), 3);
    EXPECT_EQ(application.frames, 7);
}

TEST(Application, AnInactiveWindowThatPausesRunsNoFramesAndPaintsOnce)
{
    ScriptedApplication application;
    application.last_frame = 4;
    std::thread reactivate;
    application.script[2] = [&] {
        platform::synthetic::focus(application.window(), false);
        platform::synthetic::expose(application.window());
        // The focus has to come back from a second thread: the loop is waiting by then, and no
        // script entry runs without a frame.
        reactivate = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(60));
            platform::synthetic::focus(application.window(), true);
        });
    };
    EXPECT_EQ(application.run_guarded(), run_result);
    // Joined before the first ASSERT, which may leave the test early; destroying a thread that is
    // still joinable would terminate the program.
    reactivate.join();
    const auto paused = std::find(application.log.begin(), application.log.end(), "activate 0");
    ASSERT_NE(paused, application.log.end());
    // Between losing and regaining the focus there is one paint with its render and no update.
    // Frame 3 comes only after "activate 1".
    EXPECT_EQ(Log(paused, paused + 5), (Log{"activate 0", "paint", "render", "activate 1", "update 3"}));
    // The first frame after the pause counts the pause.
    ASSERT_EQ(application.elapsed.size(), 4u);
    // Index 2 is frame 3, the first after the sleep of 60 milliseconds.
    EXPECT_GE(application.elapsed[2], 0.06);
}

TEST(Application, AnInactiveWindowKeepsRunningFramesWithoutPauseOrOnAFixedStep)
{
    // A scripted run on a fixed step has nobody to give the focus back, so
    // it must not wait for one either.
    const struct {
        const char* name;
        bool pause;
        double step;
    } cases[] = {{"without pause", false, 0}, {"on a fixed step", true, 0.25}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        ScriptedApplication application;
        application.pause = row.pause;
        // A step of 0 means no fixed step, so the first row runs on real time and the second shows
        // that a fixed step overrules pause.
        application.set_fixed_step(row.step);
        application.last_frame = 6;
        application.script[2] = [&] {
            // Nothing gives the focus back here, so a loop that waited for it would be ended by
            // the watchdog and not by frame 6.
            platform::synthetic::focus(application.window(), false);
            platform::synthetic::expose(application.window());
        };
        EXPECT_EQ(application.run_guarded(), run_result);
        EXPECT_FALSE(application.timed_out);
        EXPECT_EQ(application.frames, 6);
        // A paint draws nothing extra while frames run anyway.
        EXPECT_EQ(application.renders, 6);
    }
}

TEST(Application, AFixedStepLetsPresentsComeAsFastAsTheyAreDrawn)
{
    ScriptedApplication application;
    EXPECT_TRUE(platform::are_presents_paced(application.window()));
    // Pacing changes in the setter itself, with no run needed: off while a step is set, on again
    // once 0 takes it away.
    application.set_fixed_step(1.0 / 64);
    EXPECT_FALSE(platform::are_presents_paced(application.window()));
    application.set_fixed_step(0);
    EXPECT_TRUE(platform::are_presents_paced(application.window()));
}

TEST(Application, QuitEndsTheLoopAlsoWhileItWaits)
{
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "while paused" : "while running");
        ScriptedApplication application;
        application.last_frame = 0;
        std::thread quitter;
        application.script[2] = [&] {
            if (!waiting) {
                // Posted from inside frame 2, while the loop is busy; the other case posts from a
                // thread after the loop has had 20 milliseconds to begin waiting.
                platform::post_quit_message(0);
                return;
            }
            platform::synthetic::focus(application.window(), false);
            quitter = std::thread([] {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                platform::post_quit_message(0);
            });
        };
        EXPECT_EQ(application.run_guarded(), run_result);
        // Only the waiting case starts the thread, and joining one that was not started would
        // throw.
        if (quitter.joinable())
            quitter.join();
        EXPECT_FALSE(application.timed_out);
        EXPECT_EQ(application.frames, 2);
    }
}

TEST(Application, ActivationFollowsTheLowWordOfTheMessage)
{
    struct Case {
        std::uintptr_t wparam;
        // The state expected after the message, which can depend on the row before, as one
        // application serves them all. The value 3 is none of the named states and changes
        // nothing: it stays inactive after the third row and active after the fifth. The 0x10000
        // lies above the low word and must be ignored.
        bool active_after;
    };
    // Active until told otherwise; a paint draws only while inactive.
    const Case cases[] = {
        {platform::wa_inactive, false}, {platform::wa_active, true},
        {platform::wa_inactive | 0x10000, false}, {3, false},
        {platform::wa_clickactive, true}, {3, true},
        {platform::wa_active | 0x10000, true},
    };
    ScriptedApplication application;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.wparam);
        platform::send_message(application.window(), platform::wm_activate, row.wparam, 0);
        // Renders add up over the rows, so only the difference made by this paint counts.
        const int renders = application.renders;
        platform::send_message(application.window(), platform::wm_paint, 0, 0);
        EXPECT_EQ(application.renders - renders, row.active_after ? 0 : 1);
    }
}

TEST(Application, FramesCanRunOnAFixedStepThroughTheSouls)
{
    class Counter : public animate::Soul {
    public:
        void life(double dt) override { steps.push_back(dt); }
        std::vector<double> steps;
    };
    ScriptedApplication application;
    application.set_fixed_step(0.25);
    // A soul needs a registry, which the application brings along, so the counter is made after it
    // and goes before it.
    Counter counter;
    EXPECT_EQ(application.run_guarded(), run_result);
    EXPECT_EQ(application.elapsed, (std::vector<double>{0.25, 0.25, 0.25}));
    // The soul gets the same time as the frame, once per frame.
    EXPECT_EQ(counter.steps, application.elapsed);
}

TEST(Application, CallsFromOtherThreadsRunOnTheWindowThreadInOrder)
{
    ScriptedApplication application;
    application.last_frame = 0;
    const std::thread::id window_thread = std::this_thread::get_id();
    // Filled on the window thread alone. The worker reads it only after send_call has returned,
    // when both calls are done.
    std::vector<std::string> ran;
    bool returned_after_running = false;
    std::thread worker;
    application.script[1] = [&] {
        worker = std::thread([&] {
            EXPECT_TRUE(application.post_call([&] {
                EXPECT_EQ(std::this_thread::get_id(), window_thread);
                ran.push_back("posted");
            }));
            EXPECT_TRUE(application.send_call([&] {
                EXPECT_EQ(std::this_thread::get_id(), window_thread);
                ran.push_back("sent");
                // Names the next update as the last one, which ends the run once both calls have
                // been made.
                application.last_frame = application.frames + 1;
            }));
            // send_call returns after its call has run, and calls keep their order, so the posted
            // one must have run as well.
            returned_after_running = ran.size() == 2;
        });
    };
    EXPECT_EQ(application.run_guarded(), run_result);
    worker.join();
    EXPECT_FALSE(application.timed_out);
    EXPECT_EQ(ran, (std::vector<std::string>{"posted", "sent"}));
    EXPECT_TRUE(returned_after_running);
}

TEST(Application, SendCallOnTheWindowThreadRunsAtOnce)
{
    ScriptedApplication application;
    bool ran = false;
    // No loop is running here, so a call that was queued and waited for would block this thread
    // forever.
    EXPECT_TRUE(application.send_call([&] { ran = true; }));
    EXPECT_TRUE(ran);
    // An empty function is refused with false by both.
    EXPECT_FALSE(application.send_call({}));
    EXPECT_FALSE(application.post_call({}));
}

TEST(Application, CallsStillQueuedRunWhenTheLoopEndsOrTheApplicationGoes)
{
    // Both flags stand outside the block because a queued call may still write to them while the
    // application is being destroyed.
    bool ran_at_end = false;
    bool ran_at_destruction = false;
    {
        ScriptedApplication application;
        application.last_frame = 1;
        // Queued behind the WM_QUIT the closing frame posts.
        application.script[1] = [&] {
            platform::post_quit_message(0);
            // Posted after the quit message, so a loop that stopped at the quit without emptying
            // the queue would lose this call.
            application.post_call([&] { ran_at_end = true; });
        };
        EXPECT_EQ(application.run_guarded(), run_result);
        EXPECT_TRUE(ran_at_end);
        // The loop is over by now, which leaves the application's destruction as the last chance
        // to run it.
        application.post_call([&] { ran_at_destruction = true; });
    }
    EXPECT_TRUE(ran_at_destruction);
}

TEST(Application, HidesTheCursorOverTheClientAreaUnlessAsked)
{
    ScriptedApplication application;
    platform::synthetic::pointer_enters(application.window());
    platform::Message message;
    // Without run() nobody hands out the messages, so the test empties the queue itself. It peeks
    // first so that it does not ask an empty queue for a message.
    while (platform::peek_message() && platform::get_message(message))
        platform::dispatch_message(message);
    EXPECT_FALSE(platform::is_cursor_visible());
    // Takes effect at once, without the pointer having to move or enter again.
    application.show_system_cursor(true);
    EXPECT_TRUE(platform::is_cursor_visible());
    application.show_system_cursor(false);
    EXPECT_FALSE(platform::is_cursor_visible());
}

} // namespace
} // namespace norv
