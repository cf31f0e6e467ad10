#pragma once
// Where things are on this machine: the running executable and the user's folders.

#include <string>

namespace norv::platform {

// The folders the engine's path macros name. The values are the identifiers
// the original platform gives them.
enum class SpecialFolder : int {
    programs = 0x02,
    start_menu = 0x0b,
    desktop = 0x10,
    fonts = 0x14,
    common_start_menu = 0x16,
    common_programs = 0x17,
    common_desktop = 0x19,
    app_data = 0x1a,
};

// Absolute path of the running executable; empty when it cannot be read.
std::string executable_path();

// Absolute folder for the id, with no trailing slash and its case kept; empty
// only without a home folder. app_data is $XDG_DATA_HOME, else ~/.local/share;
// desktop is the user's XDG desktop folder; the user's start menu and its
// programs are the data home's "applications" folder. The common folders have
// no place here and are fixed folders under "<data home>/norv", named
// "common_desktop", "common_start_menu" and "common_programs". Relative XDG
// variables are ignored.
std::string special_folder(SpecialFolder folder);

// Stand-ins under the data home too: "<data home>/norv/system" and
// "<data home>/norv/windows".
std::string system_folder();
std::string windows_folder();

// Makes one folder (not its parents). True when it is a folder afterwards,
// also when it already was one.
bool create_folder(const std::string& path);

} // namespace norv::platform
