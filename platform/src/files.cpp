#include "platform/files.h"

#include <algorithm>
#include <memory>

#include <dirent.h>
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

std::optional<std::vector<FolderEntry>> list_folder(const std::string& folder, const std::string& pattern)
{
    const std::string base = folder.empty() ? std::string(".") : folder;
    const std::unique_ptr<DIR, FolderCloser> handle(opendir(base.c_str()));
    if (!handle)
        return std::nullopt;
    std::vector<FolderEntry> entries;
    while (const dirent* entry = readdir(handle.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || fnmatch(pattern.c_str(), name.c_str(), 0) != 0)
            continue;
        // d_type may be DT_UNKNOWN on some file systems, and a link's type is
        // that of its target, so ask stat.
        entries.push_back({name, is_folder(base + "/" + name)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

bool is_folder(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool remove_file(const std::string& path)
{
    return unlink(path.c_str()) == 0;
}

bool rename_file(const std::string& from, const std::string& to)
{
    return rename(from.c_str(), to.c_str()) == 0;
}

bool sync_file(std::FILE* file)
{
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
    fseeko(file, position, SEEK_SET);
    return size;
}

} // namespace norv::platform
