/*
 * Names the profile and settings files and writes them through a callback, reporting each
 * successful save to the game's events.
 */
#include "quobble/profile_files.h"

#include <string>

#include "norv/core/basic_string.h"
#include "norv/core/file.h"
#include "norv/core/path_macros.h"
#include "quobble/byte_stream_file.h"
#include "quobble/game_events.h"

norv::FilesystemString ProfileFolder()
{
    return norv::FilesystemString("%local_appdata%/" "/Tervane/Quobble", true);
}

norv::FilesystemString ProfilePath(int number)
{
    return ProfileFolder() + norv::String::format("/profile%d.dat", number);
}

norv::FilesystemString SettingsPath()
{
    return ProfileFolder() + "/settings.dat";
}

bool SaveProfileFile(const norv::FilesystemString& path, const std::function<void(ByteStream&)>& write)
{
    norv::File file(path, norv::File::write_mode);
    ByteStreamFile stream(file);
    write(stream);
    // The callback returns nothing, so closing the file is what tells whether the save succeeded.
    if (!file.close())
        return false;
    // The listener may be unset; it gets the file's name, not the whole path.
    if (const auto& saved = GameEvents::Get().file_saved) {
        const norv::String name = norv::PathMacros::get_file_name(path.get_text());
        saved(std::string(name.begin(), name.end()));
    }
    return true;
}
