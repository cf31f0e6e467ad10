/*
 * File and folder access over POSIX calls, with failures reported as false, nullopt, nullptr or -1
 * instead of exceptions. The functions keep no state between calls. They differ in how they treat
 * symbolic links: is_folder follows them, exists looks at the link itself, and write_target
 * resolves them.
 */
#include "platform/files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace norv::platform {

namespace {

struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

} // namespace

// Gives nullopt when the folder can't be opened, but an empty list when nothing matches. An empty
// folder name means the working directory.
std::optional<std::vector<FolderEntry>> list_folder(const std::string& folder, const std::string& pattern)
{
    const std::string base = folder.empty() ? std::string(".") : folder;
    const std::unique_ptr<DIR, FolderCloser> handle(opendir(base.c_str()));
    if (!handle)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent* entry = readdir(handle.get())) {
        const std::string name = entry->d_name;
        // With no flags, fnmatch lets a wildcard match a leading dot, so "*" lists hidden files
        // too.
        if (name == "." || name == ".." || fnmatch(pattern.c_str(), name.c_str(), 0) != 0)
            continue;
        // d_type may be DT_UNKNOWN on some file systems, and a link's type is
        // that of its target, so ask stat.
        entries.push_back({name, is_folder(base + "/" + name)});
    }
    // readdir gives no particular order; sorting by name compares bytes, so "B" comes before "a".
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool is_folder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A link whose target is gone still counts as existing, since lstat doesn't follow it.
bool exists(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

std::FILE* open_regular_file(const std::string& path, std::string& why)
{
    // Without O_NONBLOCK, opening a pipe would wait for a writer.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        why = std::error_code(errno, std::generic_category()).message();
        return nullptr;
    }
    struct stat info {};
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // will be read even if the path is replaced meanwhile.
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "not a regular file";
        close(descriptor);
        return nullptr;
    }
    const int flags = fcntl(descriptor, F_GETFL);
    // O_NONBLOCK was only for the open and is cleared again. Once fdopen succeeds the stream owns
    // the descriptor, and fclose closes both.
    std::FILE* file = flags < 0 || fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr
                                                                                    : fdopen(descriptor, "rb");
    if (file == nullptr) {
        // errno is read before close, which could overwrite it.
        why = std::error_code(errno, std::generic_category()).message();
        close(descriptor);
    }
    return file;
}

// A path that is missing or not a link comes back unchanged. A link gives the full path of its
// regular file, so a rename onto the result leaves the link in place; a dangling link or one to a
// folder gives nullopt.
std::optional<std::string> write_target(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char target[PATH_MAX];
    if (realpath(path.c_str(), target) == nullptr || stat(target, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return std::string(target);
}

bool remove_file(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

bool remove_empty_folder(const std::string& path)
{
    return rmdir(path.c_str()) == 0;
}

bool rename_file(const std::string& from, const std::string& to)
{
    return rename(from.c_str(), to.c_str()) == 0;
}

bool sync_file(std::FILE* file)
{
    // fflush hands the stdio buffer to the kernel, and only then can fsync push it to the device.
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

long long file_position(std::FILE* file)
{
    return ftello(file);
}

bool set_file_position(std::FILE* file, long long position)
{
    return fseeko(file, position, SEEK_SET) == 0;
}

long long file_size(std::FILE* file)
{
    const off_t position = ftello(file);
    if (position < 0 || fseeko(file, 0, SEEK_END) != 0)
        return -1;
    const off_t size = ftello(file);
    // Measuring moved the stream to its end, so the caller's position is restored.
    fseeko(file, position, SEEK_SET);
    return size;
}

} // namespace norv::platform
