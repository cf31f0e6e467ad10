#pragma once
// The per-user folder where the engine keeps what it writes for the
// application (crash dumps, video settings): "%local_appdata%/" and the
// application's name, unless the program names a folder of its own, so that
// everything it writes lives in one place.

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"

namespace norv {

// From now on the folder is "%local_appdata%/" + folder (such as
// "Tervane/Quobble"); empty goes back to the application's name. Call it
// before the application is built.
void set_data_folder(const String& folder);
// "%local_appdata%/" + the folder set, else + application_name, + "/",
// lower-cased below the macro.
FilesystemString get_data_folder(const String& application_name);

} // namespace norv
