#pragma once
// The text library's one exception: a wide (UTF-16) message. It has no base
// class; the engine converts it to its own exceptions where it calls the
// library.

#include <string>
#include <utility>

namespace TrueText {

class Error {
public:
    explicit Error(std::u16string message) : message_(std::move(message)) {}

    const std::u16string& get_message() const { return message_; }

private:
    std::u16string message_;
};

} // namespace TrueText
