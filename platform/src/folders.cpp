#include "platform/folders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace norv::platform {

namespace {

std::string without_trailing_slashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Folders named by the environment count only when absolute; a relative one
// would change meaning with the working directory.
std::string absolute_from_environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/')
        return {};
    return without_trailing_slashes(value);
}

std::string home_from_passwd()
{
    const long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    int error = 0;
    while ((error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (error != 0 || found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return {};
    return without_trailing_slashes(found->pw_dir);
}

std::string home()
{
    std::string folder = absolute_from_environment("HOME");
    return folder.empty() ? home_from_passwd() : folder;
}

// Empty when the base is: without a home there is no per-user folder, rather
// than one below "/" or the working directory.
std::string below(const std::string& base, std::string_view name)
{
    if (base.empty())
        return {};
    std::string path = base;
    if (path.back() != '/')
        path += '/';
    return path.append(name);
}

std::string data_home(const std::string& home_folder)
{
    std::string folder = absolute_from_environment("XDG_DATA_HOME");
    return folder.empty() ? below(home_folder, ".local/share") : folder;
}

std::string config_home(const std::string& home_folder)
{
    std::string folder = absolute_from_environment("XDG_CONFIG_HOME");
    return folder.empty() ? below(home_folder, ".config") : folder;
}

std::string_view skip_blanks(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

bool consume(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

// The folder of a line `XDG_DESKTOP_DIR="$HOME/Desktop"`. The quoted value is
// either "$HOME" with an optional "/..." after it or an absolute path; a
// backslash takes the next character literally. Nothing for any other line.
std::optional<std::string> desktop_from_line(std::string_view line, const std::string& home_folder)
{
    line = skip_blanks(line);
    if (!consume(line, "XDG_DESKTOP_DIR"))
        return std::nullopt;
    line = skip_blanks(line);
    if (!consume(line, "="))
        return std::nullopt;
    line = skip_blanks(line);
    if (!consume(line, "\""))
        return std::nullopt;

    std::string folder;
    if (consume(line, "$HOME")) {
        if (home_folder.empty() || !(line.starts_with('/') || line.starts_with('"')))
            return std::nullopt;
        folder = home_folder;
    } else if (!line.starts_with('/')) {
        return std::nullopt;
    }
    for (; !line.empty() && line.front() != '"'; line.remove_prefix(1)) {
        if (line.front() == '\\' && line.size() > 1)
            line.remove_prefix(1);
        folder += line.front();
    }
    return without_trailing_slashes(folder);
}

std::string desktop()
{
    const std::string home_folder = home();
    std::string folder;
    std::ifstream dirs(below(config_home(home_folder), "user-dirs.dirs"));
    for (std::string line; std::getline(dirs, line);) {
        // The last definition counts, as for the shell that reads the file.
        if (auto value = desktop_from_line(line, home_folder))
            folder = std::move(*value);
    }
    return folder.empty() ? below(home_folder, "Desktop") : folder;
}

// Folders this machine has no place for: shared by every user on the
// original platform, here private to the user under the data home.
std::string stand_in(std::string_view name)
{
    return below(below(data_home(home()), "norv"), name);
}

} // namespace

std::string executable_path()
{
    std::string path(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
        if (length < 0)
            return {};
        // A full buffer may hold a cut name: try again with more room.
        if (static_cast<std::size_t>(length) < path.size()) {
            path.resize(static_cast<std::size_t>(length));
            return path;
        }
        path.resize(path.size() * 2);
    }
}

std::string special_folder(SpecialFolder folder)
{
    switch (folder) {
    case SpecialFolder::app_data:
        return data_home(home());
    case SpecialFolder::desktop:
        return desktop();
    case SpecialFolder::fonts:
        return "/usr/share/fonts";
    case SpecialFolder::start_menu:
    case SpecialFolder::programs:
        return below(data_home(home()), "applications");
    case SpecialFolder::common_start_menu:
        return stand_in("common_start_menu");
    case SpecialFolder::common_programs:
        return stand_in("common_programs");
    case SpecialFolder::common_desktop:
        return stand_in("common_desktop");
    }
    return {};
}

std::string system_folder()
{
    return stand_in("system");
}

std::string windows_folder()
{
    return stand_in("windows");
}

bool create_folder(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace norv::platform
