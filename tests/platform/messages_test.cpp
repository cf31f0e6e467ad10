/*
 * Checks the message queue from both ends: system events pushed through the synthetic helpers come
 * out as numbered messages, and posted messages keep their order and values. The fixture supplies
 * one window, waiting to empty the queue, and a window procedure that records its calls in seen
 * and returns answer. Messages that are queued show up in waiting, while those sent or dispatched
 * show up in seen. The last tests follow a window through closing and destruction, where the two
 * paths must agree on what is still delivered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "platform/messages.h"
#include "platform/synthetic_input.h"
#include "platform/window_fixture.h"

namespace norv::platform {
namespace {

using Messages = window_testing::WindowFixture;

// An lparam without a value is not compared, for rows where just the message and its wparam
// matter.
struct Expected {
    unsigned message;
    std::uintptr_t wparam;
    std::optional<std::intptr_t> lparam;
};

// push returns whether the event could be queued, and an empty expected list states that the event
// yields no message.
struct Translation {
    const char* what;
    std::function<bool(WindowHandle)> push;
    std::vector<Expected> expected;
};

void expect_messages(const std::vector<Message>& got, const std::vector<Expected>& expected, WindowHandle window)
{
    // Guards the indexing below. A failed ASSERT leaves this helper only, so the calling test goes
    // on with its next row.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].window, window);
        EXPECT_EQ(got[i].message, expected[i].message);
        EXPECT_EQ(got[i].wparam, expected[i].wparam);
        if (expected[i].lparam) {
            EXPECT_EQ(got[i].lparam, *expected[i].lparam);
        }
    }
}

std::function<bool(WindowHandle)> press(const char* key)
{
    // The lambda keeps the pointer and not the text, so key has to outlive it, as the string
    // literals in the table do.
    return [key](WindowHandle window) { return synthetic::key(window, key, true); };
}

TEST_F(Messages, SystemEventsBecomeTheMessagesOfTheOriginalPlatform)
{
    // The order of the rows matters, because the window keeps its state between them: losing the
    // focus carries the extra 0x10000 only after the row that minimised the window. Key codes
    // ignore case and side, so "q" gives 81 and either shift gives 16. A character beyond 16 bits
    // comes as two messages: U+1F600 less 0x10000 is 0xF600, whose upper ten bits give 0xD83D and
    // lower ten 0xDE00.
    const std::vector<Translation> table = {
        {"letter", press("A"), {{wm_keydown, 65, {}}}},
        {"lower-case name", press("q"), {{wm_keydown, 81, {}}}},
        {"digit", press("7"), {{wm_keydown, 55, {}}}},
        {"enter", press("Return"), {{wm_keydown, 13, {}}}},
        {"keypad enter", press("Keypad Enter"), {{wm_keydown, 13, {}}}},
        {"escape", press("Escape"), {{wm_keydown, 27, {}}}},
        {"arrow", press("Up"), {{wm_keydown, 38, {}}}},
        {"space", press("Space"), {{wm_keydown, 32, {}}}},
        {"delete", press("Delete"), {{wm_keydown, 46, {}}}},
        {"backspace", press("Backspace"), {{wm_keydown, 8, {}}}},
        {"tab", press("Tab"), {{wm_keydown, 9, {}}}},
        {"either shift", press("Right Shift"), {{wm_keydown, 16, {}}}},
        {"either ctrl", press("Left Ctrl"), {{wm_keydown, 17, {}}}},
        {"either alt", press("Right Alt"), {{wm_keydown, 18, {}}}},
        {"F1", press("F1"), {{wm_keydown, 112, {}}}},
        {"F12", press("F12"), {{wm_keydown, 123, {}}}},
        {"keypad plus", press("Keypad +"), {{wm_keydown, 107, {}}}},
        {"keypad minus", press("Keypad -"), {{wm_keydown, 109, {}}}},
        {"keypad digit", press("Keypad 0"), {{wm_keydown, 96, {}}}},
        {"caps lock", press("CapsLock"), {{wm_keydown, 20, {}}}},
        {"page down", press("PageDown"), {{wm_keydown, 34, {}}}},
        {"punctuation", press(";"), {{wm_keydown, 186, {}}}},
        {"key without a code", press("Mute"), {}},
        {"key up", [](WindowHandle w) { return synthetic::key(w, "A", false); }, {{wm_keyup, 65, {}}}},
        {"text", [](WindowHandle w) { return synthetic::text(w, "é"); }, {{wm_char, 0xe9, 0}}},
        {"text outside the basic plane",
         [](WindowHandle w) { return synthetic::text(w, "\xF0\x9F\x98\x80"); },
         {{wm_char, 0xd83d, 0}, {wm_char, 0xde00, 0}}},
        {"mouse move",
         [](WindowHandle w) { return synthetic::mouse_move(w, 100, 50); },
         {{wm_mousemove, 0, make_long(100, 50)}}},
        {"left down",
         [](WindowHandle w) { return synthetic::mouse_button(w, 0, true, 3, 4); },
         {{wm_lbuttondown, 0, make_long(3, 4)}}},
        {"left up", [](WindowHandle w) { return synthetic::mouse_button(w, 0, false, 3, 4); }, {{wm_lbuttonup, 0, {}}}},
        {"right down", [](WindowHandle w) { return synthetic::mouse_button(w, 1, true, 0, 0); }, {{wm_rbuttondown, 0, {}}}},
        {"right up", [](WindowHandle w) { return synthetic::mouse_button(w, 1, false, 0, 0); }, {{wm_rbuttonup, 0, {}}}},
        {"middle button", [](WindowHandle w) { return synthetic::mouse_button(w, 2, true, 0, 0); }, {}},
        {"focus gained", [](WindowHandle w) { return synthetic::focus(w, true); }, {{wm_activate, wa_active, {}}}},
        {"focus lost", [](WindowHandle w) { return synthetic::focus(w, false); }, {{wm_activate, wa_inactive, {}}}},
        {"minimised by the user",
         [](WindowHandle w) { return synthetic::minimized(w); },
         {{wm_syscommand, sc_minimize, {}}, {wm_size, size_minimized, 0}}},
        {"focus lost while minimised",
         [](WindowHandle w) { return synthetic::focus(w, false); },
         {{wm_activate, wa_inactive | 0x10000, {}}}},
        {"restored",
         [](WindowHandle w) { return synthetic::restored(w); },
         {{wm_size, size_restored, make_long(320, 200)}}},
        {"maximised", [](WindowHandle w) { return synthetic::maximized(w); }, {{wm_size, size_maximized, {}}}},
        {"size changed",
         [](WindowHandle w) { return synthetic::size_changed(w, 640, 480); },
         {{wm_size, size_restored, make_long(640, 480)}}},
        {"exposed", [](WindowHandle w) { return synthetic::expose(w); }, {{wm_paint, 0, {}}}},
        {"close button", [](WindowHandle w) { return synthetic::close_button(w); }, {{wm_close, 0, {}}}},
        {"quit request", [](WindowHandle) { return synthetic::quit_request(); }, {{wm_endsession, 1, {}}}},
        {"pointer enters",
         [](WindowHandle w) { return synthetic::pointer_enters(w); },
         {{wm_setcursor, 0, make_long(ht_client, wm_mousemove)}}},
    };
    for (const Translation& row : table) {
        SCOPED_TRACE(row.what);
        ASSERT_TRUE(row.push(window));
        // waiting empties the queue, so each row starts without leftovers of the one before.
        expect_messages(waiting(), row.expected, window);
    }
}

TEST_F(Messages, DisplayChangesReachEveryWindowWithTheDesktopSize)
{
    // A fixed size makes the expected lparam independent of the machine's real display.
    override_desktop_size(1280, 1024);
    ASSERT_TRUE(synthetic::display_changed());
    expect_messages(waiting(), {{wm_displaychange, 32, make_long(1280, 1024)}}, window);
}

TEST_F(Messages, HeldKeysRepeatKeyDownsMarkedAsDownBefore)
{
    ASSERT_TRUE(synthetic::key(window, "A", true));
    ASSERT_TRUE(synthetic::key(window, "A", true, true));
    const std::vector<Message> got = waiting();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].message, wm_keydown);
    // Bit 30 of lparam tells a repeat from a first press: clear for the first key-down, set for
    // the second.
    EXPECT_EQ(got[0].lparam & (1 << 30), 0);
    EXPECT_NE(got[1].lparam & (1 << 30), 0);
}

// The character comes straight after its key-down, also ahead of a message
// that was waiting already.
TEST_F(Messages, TranslationTypesTheControlCharactersNext)
{
    for (const auto& [key, code] : {std::pair{"Backspace", 8u}, {"Tab", 9u}, {"Return", 13u}, {"Escape", 27u}}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(synthetic::key(window, key, true));
        ASSERT_TRUE(synthetic::mouse_move(window, 1, 1));
        Message message;
        ASSERT_TRUE(get_message(message));
        // Peeking turns the mouse event into a queued message before the key is translated. The
        // character then has to be put ahead of it, as adding it at the end would deliver the
        // mouse move first.
        ASSERT_TRUE(peek_message()) << "the mouse move waits as a message";
        translate_message(message);
        ASSERT_TRUE(get_message(message));
        EXPECT_EQ(message.message, wm_char);
        EXPECT_EQ(message.wparam, code);
        ASSERT_TRUE(get_message(message));
        EXPECT_EQ(message.message, wm_mousemove);
    }
    // A letter adds nothing when translated, since its character comes from a text event of its
    // own; otherwise it would be typed twice.
    ASSERT_TRUE(synthetic::key(window, "A", true));
    Message message;
    ASSERT_TRUE(get_message(message));
    translate_message(message);
    EXPECT_TRUE(waiting().empty());
}

TEST_F(Messages, PeekTakesNothingAndTakeLeavesTheOthers)
{
    ASSERT_TRUE(post_message(window, wm_user, 1, 0));
    ASSERT_TRUE(post_message(window, wm_user + 1, 2, 0));
    ASSERT_TRUE(post_message(window, wm_user, 3, 0));
    // Asked twice, because a peek that removed a message would go unnoticed the first time.
    EXPECT_TRUE(peek_message());
    EXPECT_TRUE(peek_message());

    Message message;
    // Takes the first match from the middle of the queue; the two around it keep their order.
    ASSERT_TRUE(take_message(wm_user + 1, message));
    EXPECT_EQ(message.wparam, 2u);
    EXPECT_FALSE(take_message(wm_user + 1, message));
    expect_messages(waiting(), {{wm_user, 1, 0}, {wm_user, 3, 0}}, window);
}

TEST_F(Messages, PostsFromOtherThreadsArriveInOrderWithTheirValues)
{
    std::thread poster([this] {
        for (int i = 0; i < 100; ++i)
            post_message(window, wm_user, static_cast<std::uintptr_t>(i), -i);
    });
    // After the join all 100 posts are done, so a single call to waiting must find them. The
    // negative lparams show that the sign survives.
    poster.join();
    std::vector<Expected> expected;
    for (int i = 0; i < 100; ++i)
        expected.push_back({wm_user, static_cast<std::uintptr_t>(i), -i});
    expect_messages(waiting(), expected, window);
}

TEST_F(Messages, GetAnswersFalseForQuitAlsoWhileItWaits)
{
    std::thread quitter([] { post_quit_message(3); });
    Message message;
    // Called before the join, so the quit message may arrive while this call is already blocking.
    // The message is filled in even though the answer is false, and wparam carries the exit code.
    EXPECT_FALSE(get_message(message));
    quitter.join();
    EXPECT_EQ(message.message, wm_quit);
    EXPECT_EQ(message.window, nullptr);
    EXPECT_EQ(message.wparam, 3u);
}

TEST_F(Messages, DispatchAndSendCallTheProcedureWithItsAnswer)
{
    answer = 42;
    EXPECT_EQ(send_message(window, wm_user, 7, 8), 42);
    EXPECT_EQ(dispatch_message(Message{window, wm_user, 9, 10}), 42);
    // Without a window there is no procedure to call, so the result is 0 and not 42, and seen
    // stays at two entries.
    EXPECT_EQ(dispatch_message(Message{nullptr, wm_user, 0, 0}), 0);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].wparam, 7u);
    EXPECT_EQ(seen[1].lparam, 10);
}

TEST_F(Messages, DefaultCloseHidesAndDestroysOnceButKeepsTheWindowForItsContext)
{
    show_window(window, ShowCommand::show);
    EXPECT_TRUE(is_window_visible(window));
    EXPECT_EQ(send_message(window, wm_close, 0, 0), 0);
    // The default handling of the close sends wm_destroy at once, within the send_message call.
    EXPECT_EQ(seen_numbers(), (std::vector<unsigned>{wm_close, wm_destroy}));
    // The handle remains valid for queries after the close; destroy_window is what ends its life.
    EXPECT_TRUE(is_window_destroyed(window));
    EXPECT_FALSE(is_window_visible(window));

    // Nothing reaches a destroyed window, but what was posted to it can still
    // be taken off the queue.
    seen.clear();
    send_message(window, wm_close, 0, 0);
    ASSERT_TRUE(synthetic::key(window, "A", true));
    ASSERT_TRUE(post_message(window, wm_user, 5, 0));
    const std::vector<Message> left = waiting();
    // The key press became no message and the second close was not recorded; the posted message
    // alone is left, and dispatching it calls nothing.
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].message, wm_user);
    EXPECT_EQ(dispatch_message(left[0]), 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Messages, DestroyingSendsDestroyUnlessTheCloseDidAndDropsTheQueue)
{
    // Records into the same fixture as the first window, so seen shows what this one receives.
    WindowHandle other = create_window("other", 10, 10, false, &WindowFixture::record, this);
    ASSERT_NE(other, nullptr);
    ASSERT_TRUE(post_message(other, wm_user, 0, 0));
    ASSERT_TRUE(peek_message());
    destroy_window(other);
    // No close came before, so destroy_window itself sends wm_destroy, once and directly to the
    // procedure.
    EXPECT_EQ(seen_numbers(), std::vector<unsigned>{wm_destroy});
    // A message left behind would still carry the handle of a window that no longer exists.
    EXPECT_TRUE(waiting().empty());
}

} // namespace
} // namespace norv::platform
