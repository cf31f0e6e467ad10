#pragma once
// Files and folder entries: listing, removing, renaming, making written data
// durable and moving in an open file.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace norv::platform {

struct FolderEntry {
    std::string name;
    bool is_folder;
};

// The entries of a folder whose names match the shell pattern ("*", "*.xml"),
// sorted by name, without "." and ".."; an empty folder text means the working
// folder. A link counts as what it points to. Nothing when the folder cannot
// be read.
std::optional<std::vector<FolderEntry>> list_folder(const std::string& folder, const std::string& pattern);

bool is_folder(const std::string& path);
// Something of that name is there: a file, a folder, a link (also one that
// leads nowhere), a pipe or a device.
bool exists(const std::string& path);
// Opens for reading ("rb") only a regular file, links followed, and never
// waits on a pipe or a device to do so. When nothing is opened, why says
// why: the system's words, or "not a regular file".
std::FILE* open_regular_file(const std::string& path, std::string& why);
// Where a file written under the path lands: the path itself, or for a link
// the file it finally leads to. Nothing for a link that leads to no regular
// file (nowhere, a folder, a device), whose target must not be replaced.
std::optional<std::string> write_target(const std::string& path);
bool remove_file(const std::string& path);
// Removes the folder only while it holds nothing; false otherwise.
bool remove_empty_folder(const std::string& path);
// Replaces an existing file at the destination in one step.
bool rename_file(const std::string& from, const std::string& to);
// Hands what the stream wrote to the disk; true when the disk has it.
bool sync_file(std::FILE* file);

// The stream's position in bytes from the start; -1 when it has none (a pipe).
long long file_position(std::FILE* file);
// Moves the stream to the position from the start; true when it moved. A
// position past the end is allowed, as for any stream.
bool set_file_position(std::FILE* file, long long position);
// The length of the stream's file, keeping its position; -1 when unknown.
long long file_size(std::FILE* file);

} // namespace norv::platform
