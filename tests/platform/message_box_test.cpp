/*
 * Checks what message and choice boxes do when no display can show them, and which window owns a
 * box when one can. The offscreen video driver stands for a machine without a display: message
 * boxes then print to standard error and answer at once, while a choice is read from standard
 * input. The tests replace both streams for one call at a time and put them back before the next
 * row.
 */
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "norv/core/scoped_variable.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "platform/window_fixture.h"

namespace norv::platform {
namespace {

using testing_support::ScopedVariable;

// forced is the value for NORV_MESSAGEBOX, with nullptr for a row where it is unset.
struct Case {
    const char* forced;
    MessageBoxButtons buttons;
    MessageBoxAnswer answer;
};

TEST(MessageBox, UnshownBoxesPrintAndAnswerAtOnce)
{
    // Headless: no display to show a box on.
    const ScopedVariable driver("SDL_VIDEODRIVER", "offscreen");
    // A forced answer counts only if the box has that button: "ok" on a yes/no box gives no, and
    // "no" on an ok box gives ok. Unset, a yes/no box also answers no.
    const Case cases[] = {
        {"yes", MessageBoxButtons::yes_no, MessageBoxAnswer::yes},
        {"no", MessageBoxButtons::yes_no, MessageBoxAnswer::no},
        {"ok", MessageBoxButtons::yes_no, MessageBoxAnswer::no},
        {nullptr, MessageBoxButtons::yes_no, MessageBoxAnswer::no},
        {"no", MessageBoxButtons::ok, MessageBoxAnswer::ok},
        {nullptr, MessageBoxButtons::ok, MessageBoxAnswer::ok},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.forced != nullptr ? row.forced : "(unset)");
        const ScopedVariable forced("NORV_MESSAGEBOX", row.forced);
        ::testing::internal::CaptureStderr();
        const MessageBoxAnswer answer =
            message_box("Fatal Error", "Something broke.", row.buttons, MessageBoxIcon::question);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Fatal Error\nSomething broke.\n");
        EXPECT_EQ(answer, row.answer);
    }
}

TEST(MessageBox, WithoutADisplayAChoiceIsAskedOnTheTerminal)
{
    const ScopedVariable driver("SDL_VIDEODRIVER", "offscreen");
    const struct {
        const char* input;
        std::optional<std::size_t> answer;
        int prompts;
    } cases[] = {
        {"2\n", 1, 1},
        {"\n", 2, 1},
        {"c\n", std::nullopt, 1},
        {"", std::nullopt, 1},
        {"0\n4\n1x\n99999999999999999999999\n1\n", 0, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        std::istringstream input(c.input);
        std::streambuf* const kept = std::cin.rdbuf(input.rdbuf());
        ::testing::internal::CaptureStderr();
        const std::optional<std::size_t> answer = choice_box("Video", "Width", {"1024", "800", "640"}, 2);
        const std::string shown = ::testing::internal::GetCapturedStderr();
        // Must happen before input goes out of scope, or cin would be left with a destroyed
        // buffer.
        std::cin.rdbuf(kept);
        std::cin.clear();
        EXPECT_EQ(answer, c.answer);
        std::size_t prompts = 0;
        // The first search wants the full list with the star on the preset entry, the later ones
        // just the heading. A wrong list therefore counts as no prompts at all.
        for (std::size_t at = shown.find("Video\nWidth\n  1) 1024\n  2) 800\n  3) 640 *\n"); at != std::string::npos;
             at = shown.find("Video\nWidth\n", at + 1))
            ++prompts;
        EXPECT_EQ(prompts, static_cast<std::size_t>(c.prompts));
    }
}

using MessageBoxOwner = window_testing::WindowFixture;

// A box parented to the program's window stacks above it, full screen or not.
TEST_F(MessageBoxOwner, IsTheProgramsShownWindow)
{
    // The fixture's window exists but is not shown yet, and a hidden window cannot own a box.
    EXPECT_EQ(message_box_owner(), nullptr);
    show_window(window, ShowCommand::show);
    EXPECT_EQ(message_box_owner(), window);
    set_window_fullscreen(window, true);
    EXPECT_EQ(message_box_owner(), window);
    show_window(window, ShowCommand::hide);
    EXPECT_EQ(message_box_owner(), nullptr);
}

} // namespace
} // namespace norv::platform
