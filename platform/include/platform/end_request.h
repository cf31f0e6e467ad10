#pragma once
// The system's request to end the program: SIGTERM (a service stop), SIGINT
// (Ctrl-C) and SIGHUP (a logout). While they are watched, each becomes SDL's
// quit request, which the message queue turns into wm_endsession for the
// main window (messages.h). The handler only writes a byte into a pipe,
// which is safe in a signal handler; a thread reading the pipe pushes the
// request, which also wakes a queue that waits.

namespace norv::platform {

// Replaces the three signals' handlers; false, changing nothing, when the
// pipe or the thread cannot be made. Watching twice is watching once.
bool watch_end_requests();
// Puts back the handlers that were there before and ends the thread.
void stop_watching_end_requests();

} // namespace norv::platform
