#pragma once
// A hidden window whose procedure records every message it is handed, and
// helpers that read the queue. Runs headless (SDL_VIDEODRIVER=offscreen).

#include <gtest/gtest.h>

#include <vector>

#include "platform/messages.h"
#include "platform/window.h"

namespace norv::platform::window_testing {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = create_window("Loading...", 320, 200, true, &WindowFixture::record, this);
        ASSERT_NE(window, nullptr);
        waiting();
    }

    void TearDown() override
    {
        destroy_window(window);
        override_desktop_size(0, 0);
    }

    // Every message waiting now, oldest first, taken off the queue.
    static std::vector<Message> waiting()
    {
        std::vector<Message> messages;
        Message message;
        while (peek_message()) {
            get_message(message);
            messages.push_back(message);
        }
        return messages;
    }

    static std::intptr_t record(void* fixture, WindowHandle window, unsigned message, std::uintptr_t wparam,
                                std::intptr_t lparam)
    {
        auto& self = *static_cast<WindowFixture*>(fixture);
        self.seen.push_back(Message{window, message, wparam, lparam});
        if (self.answer != 0)
            return self.answer;
        return default_window_proc(window, message, wparam, lparam);
    }

    std::vector<unsigned> seen_numbers() const
    {
        std::vector<unsigned> numbers;
        for (const Message& message : seen)
            numbers.push_back(message.message);
        return numbers;
    }

    WindowHandle window = nullptr;
    std::vector<Message> seen;
    // Nonzero: the procedure answers this instead of falling back.
    std::intptr_t answer = 0;
};

} // namespace norv::platform::window_testing
