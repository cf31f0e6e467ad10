/*
 * Builds the paths of the profile and settings files, and writes, removes, moves and copies such
 * files. Failures come back as false, and a failed save is also passed to SaveBurst, whose
 * outermost instance tells the player. The step hook, when set, runs just before a save is closed
 * or a file is removed or renamed.
 */
#include "quobble/profiles/profile_files.h"

#include <string>
#include <utility>

#include "norv/core/basic_string.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/core/path_macros.h"
#include "quobble/kit/byte_stream_file.h"
#include "quobble/kit/game_events.h"
#include "quobble/profiles/save_burst.h"

namespace {

std::function<void()> step_hook;

void Step()
{
    if (step_hook)
        step_hook();
}

} // namespace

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
    // Declared before the file, so it is destroyed after it: a failure message waits until the
    // file object is gone.
    const SaveBurst burst;
    norv::File file(path, norv::File::write_mode);
    ByteStreamFile stream(file);
    write(stream);
    Step();
    // The close decides success, so listeners hear of a file only once it has worked.
    if (!file.close()) {
        SaveBurst::Failed();
        return false;
    }
    if (const auto& saved = GameEvents::Get().file_saved) {
        const norv::String name = norv::PathMacros::get_file_name(path.get_text());
        saved(std::string(name.begin(), name.end()));
    }
    return true;
}

bool RemoveProfileFile(const norv::FilesystemString& path)
{
    if (!norv::File::exists(path))
        return true;
    Step();
    // A file that is gone counts as removed, even when the remove call reports failure.
    return norv::File::remove(path) || !norv::File::exists(path);
}

bool MoveProfileFile(const norv::FilesystemString& from, const norv::FilesystemString& to)
{
    if (!norv::File::exists(from))
        return true;
    // An existing target is never replaced; the move is refused instead.
    if (norv::File::exists(to))
        return false;
    Step();
    return norv::File::rename(from, to);
}

bool KeepDamagedFile(const norv::FilesystemString& path, norv::File& file)
{
    norv::File copy(path + ".damaged", norv::File::write_mode);
    // The caller may already have read from the file, so the copy starts again at its beginning.
    file.set_position(0);
    char block[4096];
    int count = 0;
    // A file of 10000 bytes is copied as 4096, 4096 and 1808; the next read gives 0 and ends the
    // loop.
    while ((count = file.read(block, sizeof block)) > 0)
        copy.write(block, count);
    return copy.close();
}

void SetProfileStepHook(std::function<void()> hook)
{
    step_hook = std::move(hook);
}

void WarnOfProfileFile(const norv::FilesystemString& path, const norv::String& what)
{
    // As in the engine's files, there may be no log yet.
    try {
        norv::logs::log() << norv::logs::warning << "Quobble: " << path.get_text() << " " << what << "\n";
    } catch (const norv::Gluck&) {
    }
}
