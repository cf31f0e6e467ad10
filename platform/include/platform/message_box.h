#pragma once
// Modal message boxes. Without a display, or when the environment variable
// NORV_MESSAGEBOX is set ("ok", "yes" or "no"), the box is not shown: caption
// and text go to standard error and the answer comes at once, so no
// unattended run ever waits on one. A shown box is parented to the
// program's window (see message_box_owner), so it stacks above it.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/window.h"

namespace norv::platform {

enum class MessageBoxButtons { ok, yes_no };
enum class MessageBoxIcon { none, error, warning, information, question };
// The values of the original platform's answers.
enum class MessageBoxAnswer { ok = 1, yes = 6, no = 7 };

// The oldest live window that is shown; null with none. Window thread only.
WindowHandle message_box_owner();

// Texts in UTF-8. Unshown, a yes/no box answers yes only for
// NORV_MESSAGEBOX=yes; an OK box always answers ok.
MessageBoxAnswer message_box(const std::string& caption, const std::string& text, MessageBoxButtons buttons,
                             MessageBoxIcon icon);

// Asks for one of the options: a box with a button per option and "Cancel"
// when a display exists, else a numbered prompt on the terminal (an empty
// line keeps `selected`). The chosen index, or nothing for cancel, a closed
// box or the end of input.
std::optional<std::size_t> choice_box(const std::string& caption, const std::string& text,
                                      const std::vector<std::string>& options, std::size_t selected);

} // namespace norv::platform
