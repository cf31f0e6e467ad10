#pragma once
// Where the players' files live and how they are written: a save goes to a
// temporary file beside the old one, which it replaces only once every byte
// is on disk, so a crash or a full disk never leaves a short or mixed file.
// Every change to the folder is one step (a save's rename, a removal, a
// move), so a game stopped between two steps leaves whole files.

#include <functional>

#include "norv/core/file.h"
#include "norv/core/filesystem_string.h"
#include "quobble/kit/byte_stream.h"

// "%local_appdata%/tervane/quobble" (the folder's own part lower-cased, as
// every game path is).
norv::FilesystemString ProfileFolder();
// "profile" + number + ".dat" in the folder.
norv::FilesystemString ProfilePath(int number);
// "settings.dat" in the folder.
norv::FilesystemString SettingsPath();

// Writes the file whole through write and answers true, after telling
// GameEvents of the file by its name. A save that fails is logged and
// leaves the old file as it was; nothing is thrown. The player hears of it
// as SaveBurst says.
bool SaveProfileFile(const norv::FilesystemString& path, const std::function<void(ByteStream&)>& write);
// True once nothing has the path's name, also when nothing had.
bool RemoveProfileFile(const norv::FilesystemString& path);
// Puts the file under the other name, which nothing may hold; true also when
// there was no file to move.
bool MoveProfileFile(const norv::FilesystemString& from, const norv::FilesystemString& to);
// Copies the open file, from its first byte, to "<path>.damaged", in place
// of any copy made before; true once the copy is whole.
bool KeepDamagedFile(const norv::FilesystemString& path, norv::File& file);

// Called before each step that changes the profile folder, so that a test can
// stop the game between any two of them.
void SetProfileStepHook(std::function<void()> hook);

// One line in the log, warning of a player file.
void WarnOfProfileFile(const norv::FilesystemString& path, const norv::String& what);
