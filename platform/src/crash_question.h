#pragma once
// The full-dump question, asked by a new run of the crashed program: a box
// cannot be shown from inside a signal handler.

#include "platform/message_box.h"

namespace norv::platform::crash_question {

// The private argument that starts a program as the question.
inline constexpr char argument[] = "--norv-crash-question";
// The question's exit status is its answer.
inline constexpr int answer_yes = static_cast<int>(MessageBoxAnswer::yes);
inline constexpr int answer_no = static_cast<int>(MessageBoxAnswer::no);

// When this run was started with nothing but the private argument: asks, and
// ends the process with the answer. Otherwise returns at once.
void run_if_asked();

} // namespace norv::platform::crash_question
