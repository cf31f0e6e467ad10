#pragma once
// Modal message boxes. Without a display, or when the environment variable
// NORV_MESSAGEBOX is set ("ok", "yes" or "no"), the box is not shown: caption
// and text go to standard error and the answer comes at once, so no
// unattended run ever waits on one.

#include <string>

namespace norv::platform {

enum class MessageBoxButtons { ok, yes_no };
enum class MessageBoxIcon { none, error, warning, information, question };
// The values of the original platform's answers.
enum class MessageBoxAnswer { ok = 1, yes = 6, no = 7 };

// Texts in UTF-8. Unshown, a yes/no box answers yes only for
// NORV_MESSAGEBOX=yes; an OK box always answers ok.
MessageBoxAnswer message_box(const std::string& caption, const std::string& text, MessageBoxButtons buttons,
                             MessageBoxIcon icon);

} // namespace norv::platform
