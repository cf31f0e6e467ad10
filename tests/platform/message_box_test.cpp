#include <gtest/gtest.h>

#include "norv/core/scoped_variable.h"
#include "platform/message_box.h"

namespace norv::platform {
namespace {

using testing_support::ScopedVariable;

struct Case {
    const char* forced;
    MessageBoxButtons buttons;
    MessageBoxAnswer answer;
};

TEST(MessageBox, UnshownBoxesPrintAndAnswerAtOnce)
{
    // Headless: no display to show a box on.
    const ScopedVariable driver("SDL_VIDEODRIVER", "offscreen");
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

} // namespace
} // namespace norv::platform
