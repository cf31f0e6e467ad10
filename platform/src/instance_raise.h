#pragma once
// How another start of the program asks this one to come to the front: a
// request posted from any thread, taken on the window thread with the other
// messages.

namespace norv::platform {

// Any thread. Lost when no window has run the queue yet: nothing to raise.
void post_raise_request();
// Window thread: shows every live window, restored and in front.
void raise_windows();

} // namespace norv::platform
