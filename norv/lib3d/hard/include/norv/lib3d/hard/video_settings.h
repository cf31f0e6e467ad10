#pragma once
// The chosen graphics device and video mode kept between runs in the XML file
// "videosettings.ini": the device's name and the selected value of each
// column of its attribute table. Loading replays the values column by column
// through set_attribute, so the saved row comes back whenever the device
// still offers it.

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/lib3d/hard/hardware.h"

namespace norv::lib3d::hard {

class VideoSettings {
public:
    // "videosettings.ini" in the data folder (norv/core/data_folder.h).
    static FilesystemString get_path(const String& application_name);
    // Settings an earlier version kept in "%local_appdata%/<application
    // name>/" move to get_path, unless a file is there already; a move that
    // fails is logged and leaves them where they were.
    static void move_earlier(const String& application_name);

    // False when the file could not be written whole; the old file then
    // stays as it was.
    static bool save(const Hardware& hardware, const FilesystemString& path);
    // The device of the list named in the file, with the saved values
    // applied; null when the file is missing or malformed, names no present
    // device, or holds a value the device does not offer (the values before
    // it stay applied).
    static Hardware* load(const FilesystemString& path);
};

// "-nofullscreen" anywhere in the command line sets every present device's
// "Fullscreen" to "No (Window mode)", in memory only. Answers whether the
// command line asked for it.
bool apply_nofullscreen(const String& command_line);

} // namespace norv::lib3d::hard
