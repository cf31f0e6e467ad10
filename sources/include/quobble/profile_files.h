#pragma once
// Where the players' files live and how they are written: a save goes to a
// temporary file beside the old one, which it replaces only once every byte
// is on disk, so a crash or a full disk never leaves a short or mixed file.

#include <functional>

#include "norv/core/filesystem_string.h"
#include "quobble/byte_stream.h"

// "%local_appdata%/tervane/quobble" (the folder's own part lower-cased, as
// every game path is).
norv::FilesystemString ProfileFolder();
// "profile" + number + ".dat" in the folder.
norv::FilesystemString ProfilePath(int number);
// "settings.dat" in the folder.
norv::FilesystemString SettingsPath();

// Writes the file whole through write and answers true, after telling
// GameEvents of the file by its name. A save that fails is logged and
// leaves the old file as it was; nothing is thrown.
bool SaveProfileFile(const norv::FilesystemString& path, const std::function<void(ByteStream&)>& write);
