#pragma once
// The process's crash handler: when the process crashes it writes a
// minidump into the per-user data folder, offers a full memory dump, and
// ends the process with status 255.

#include "norv/core/basic_string.h"

namespace norv::crash {

// Fixes the dump names from the current UTC time (so they carry the start of
// the program, not the time of the crash): the data folder (data_folder.h;
// without one set, "%local_appdata%/" + the folder name in lower case + "/")
// + "minidump" or "fulldump" + "-%y%m%d-%H%M%S.dmp", and makes the folder. NORV_MESSAGEBOX, as it is now, answers whether the
// full dump is written ("yes" writes it, any other value does not); without
// it a question box asks after the crash, which with no display answers No
// at once.
// Without a per-user data folder, or when a name would exceed 259
// characters, no handler is installed and a crash takes the system's path.
void install(const String& application_folder_name);
// Puts back the handlers that were there before install.
void unload();

// The minidump's file name while a handler is installed, else empty.
String get_minidump_name();

} // namespace norv::crash
