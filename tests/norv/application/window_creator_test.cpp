/*
 * Checks the window that WindowCreator makes and the way it passes messages along its chain of
 * handlers. A handler joins the chain when it is built and leaves it when it is destroyed;
 * handlers are asked in that order until one answers other than 0, and an unanswered message goes
 * on to the default procedure. RecordingHandler notes each message that reaches it, so an empty
 * list shows that the chain stopped earlier.
 */
#include <gtest/gtest.h>

#include <memory>

#include "norv/application/recording_handler.h"
#include "norv/application/window_creator.h"
#include "platform/messages.h"

namespace norv {
namespace {

using testing_support::RecordingHandler;
using Seen = std::vector<unsigned>;

TEST(WindowCreator, MakesTheWindowHiddenAndTitledLoading)
{
    const WindowCreator creator(512, 384, true);
    const platform::WindowHandle window = creator.get_window().get_handle();
    EXPECT_FALSE(platform::is_window_visible(window));
    EXPECT_EQ(platform::get_window_title(window), "Loading...");
    int width = 0;
    int height = 0;
    creator.get_window().get_client_size(width, height);
    EXPECT_EQ(width, 512);
    EXPECT_EQ(height, 384);
    EXPECT_TRUE(platform::is_window_resizable(window));
    // The temporary creator lives until the end of the whole expression, so its handle is still
    // valid during the check.
    EXPECT_FALSE(platform::is_window_resizable(WindowCreator(10, 10, false).get_window().get_handle()));
}

TEST(WindowCreator, AsksHandlersInOrderAndTheFirstAnswerWins)
{
    WindowCreator creator(64, 64, true);
    const platform::WindowHandle window = creator.get_window().get_handle();
    RecordingHandler first(creator, platform::wm_user, 7);
    RecordingHandler second(creator);

    // The 7 from the first handler becomes the result of the send, and the second one is not
    // asked.
    EXPECT_EQ(platform::send_message(window, platform::wm_user, 0, 0), 7);
    EXPECT_TRUE(second.seen.empty());

    // Unanswered, a close reaches every handler, then the default procedure,
    // whose destruction of the window passes the handlers again.
    EXPECT_EQ(creator.dispatch_message(platform::wm_close, 0, 0), 0);
    EXPECT_EQ(first.seen, (Seen{platform::wm_user, platform::wm_close, platform::wm_destroy}));
    EXPECT_EQ(second.seen, (Seen{platform::wm_close, platform::wm_destroy}));
    EXPECT_TRUE(platform::is_window_destroyed(window));
}

TEST(WindowCreator, AnAnsweredCloseKeepsTheWindow)
{
    WindowCreator creator(64, 64, true);
    RecordingHandler refusing(creator, platform::wm_close, 1);
    RecordingHandler later(creator);
    // The answer of 1 ends the chain before the default procedure, which would have destroyed the
    // window.
    EXPECT_EQ(creator.dispatch_message(platform::wm_close, 0, 0), 1);
    EXPECT_TRUE(later.seen.empty());
    EXPECT_FALSE(platform::is_window_destroyed(creator.get_window().get_handle()));
}

TEST(WindowCreator, HandlersGoneAreNoLongerAsked)
{
    WindowCreator creator(64, 64, true);
    auto removed = std::make_unique<RecordingHandler>(creator);
    RecordingHandler kept(creator);
    removed.reset();
    creator.dispatch_message(platform::wm_paint, 0, 0);
    EXPECT_EQ(kept.seen, Seen{platform::wm_paint});

    // A handler that deletes a later one while it answers.
    class Remover : public WindowHandler {
    public:
        // Takes the pointer by reference because the victim is built only after the remover, which
        // puts it later in the chain.
        Remover(WindowCreator& creator, std::unique_ptr<RecordingHandler>& victim)
            : WindowHandler(creator), victim_(victim)
        {
        }
        std::intptr_t handle_message(unsigned, std::uintptr_t, std::intptr_t) override
        {
            // The victim would be asked next, so the dispatch has to notice that the chain shrank
            // while it was walking it.
            victim_.reset();
            return 0;
        }

    private:
        std::unique_ptr<RecordingHandler>& victim_;
    };
    std::unique_ptr<RecordingHandler> victim;
    Remover remover(creator, victim);
    victim = std::make_unique<RecordingHandler>(creator);
    kept.seen.clear();
    creator.dispatch_message(platform::wm_paint, 0, 0);
    EXPECT_EQ(victim, nullptr);
    EXPECT_EQ(kept.seen, Seen{platform::wm_paint});
}

TEST(WindowCreator, LetsItsHandlersGoWhenDestroyedFirst)
{
    auto creator = std::make_unique<WindowCreator>(64, 64, true);
    auto outliving = std::make_unique<RecordingHandler>(*creator);
    // Destroys the window while the handler is still listed, so the handler is told of it before
    // the creator lets it go.
    creator.reset();
    // The window's destruction still passed the handler.
    EXPECT_EQ(outliving->seen, Seen{platform::wm_destroy});
    // And the handler's own end does not reach back into the creator.
    outliving.reset();
}

} // namespace
} // namespace norv
