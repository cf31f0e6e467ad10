/*
 * Brings paths to one form, with forward slashes and no repeated ones, and replaces a macro at the
 * start of a path by a folder or name. The constructor fills the macro table from the program's
 * own path and the system folders, cleaning each value the same way, and normalize reads that
 * table. set_app_folder overrides %app_path% only for objects constructed after it, because the
 * table is filled once.
 */
#include "norv/core/path_macros.h"

#include <algorithm>
#include <string_view>

#include "norv/core/gluck.h"
#include "norv/core/system_folders.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace norv {

namespace {

std::string_view view(const String& text)
{
    return std::string_view(text.data(), text.size());
}

void make_slashes(String& text)
{
    char* first = text.begin();
    std::replace(first, first + text.size(), '\\', '/');
}

// The first two characters are always kept, so a leading double slash survives: "//server//a"
// becomes "//server/a". Shorter texts return early, since resizing to 2 could lengthen them.
void collapse_slashes(String& text)
{
    const String::size_type size = text.size();
    if (size < 3)
        return;
    char* characters = text.begin();
    String::size_type kept = 2;
    for (String::size_type i = 2; i < size; ++i) {
        if (characters[i] == '/' && characters[kept - 1] == '/')
            continue;
        characters[kept++] = characters[i];
    }
    text.resize(kept);
}

// Values keep their case: a user folder such as /home/Alice exists only
// under its own name.
String folder_value(const String& folder)
{
    String value(folder.begin(), folder.end());
    make_slashes(value);
    collapse_slashes(value);
    return value;
}

// Made on first use, so it is ready even for a caller that runs during static initialisation.
String& app_folder()
{
    static String folder;
    return folder;
}

} // namespace

void PathMacros::set_app_folder(const String& folder)
{
    String value = folder_value(folder);
    // Ends in a slash like the result of get_folder, so "%app_path%data" works with either source.
    // An empty folder stays empty, and the constructor then falls back to the module's folder.
    if (!value.empty() && value[value.size() - 1] != '/')
        value += "/";
    app_folder() = value;
}

PathMacros::PathMacros()
{
    using platform::SpecialFolder;
    // Cleaned first, because get_folder and get_file_name look only for forward slashes.
    const String module = folder_value(get_module_file_name());
    const String module_name = get_file_name(module);
    values_.emplace("%app_path%", app_folder().empty() ? get_folder(module) : app_folder());
    // Programs here mostly have no extension: then the whole name is the
    // application's name rather than nothing.
    const String app_name = remove_extension(module_name);
    values_.emplace("%app_name%", app_name.empty() ? module_name : app_name);
    values_.emplace("%system_path%", folder_value(get_system_folder()));
    values_.emplace("%windows_path%", folder_value(get_windows_folder()));

    const struct {
        const char* macro;
        SpecialFolder folder;
    } special[] = {
        {"%desktop_path%", SpecialFolder::desktop},
        {"%fonts_path%", SpecialFolder::fonts},
        {"%start_menu_path%", SpecialFolder::start_menu},
        {"%start_menu_programs_path%", SpecialFolder::programs},
        {"%common_desktop_path%", SpecialFolder::common_desktop},
        {"%common_start_menu_path%", SpecialFolder::common_start_menu},
        {"%common_start_menu_programs_path%", SpecialFolder::common_programs},
        {"%local_appdata%", SpecialFolder::app_data},
    };
    // An empty folder is stored all the same; normalize throws for it only when a path uses that
    // macro.
    for (const auto& [macro, folder] : special)
        values_.emplace(macro, folder_value(get_special_folder(static_cast<int>(folder))));
}

String PathMacros::normalize(const String& text, bool lower_case) const
{
    String::size_type kept = 0;
    return normalize(text, lower_case, kept);
}

// On entry kept counts the leading characters that are already final: they keep their case, and
// any count above 0 also turns off the macro search. After an expansion it is the length of the
// value. With %app_path% as "/opt/Tool/" and lower case asked for, "%app_path%Data/A.TXT" gives
// "/opt/Tool/data/a.txt" and kept 10.
String PathMacros::normalize(const String& text, bool lower_case, String::size_type& kept) const
{
    String result(text.begin(), text.end());
    make_slashes(result);
    // Keeps first + kept within the text when the caller's count is too long.
    kept = std::min(kept, result.size());
    // Lower-casing before the macro is looked for lets "%APP_PATH%" match
    // only when the path asks for lower case.
    if (lower_case) {
        char* first = result.begin();
        platform::lower_ascii(first + kept, first + result.size());
    }
    if (kept == 0) {
        for (const auto& [macro, value] : values_) {
            // Each macro closes with a percent sign, so none is a prefix of another and the order
            // of the table does not matter.
            if (view(result).starts_with(view(macro))) {
                // Without the folder the path would start at "/" or in the
                // working folder: per-user files at the root, say.
                if (value.empty())
                    throw Gluck("norv::PathMacros::normalize", "no folder for " + macro + " in " + text);
                result = value + result.substr(macro.size());
                kept = value.size();
                break;
            }
        }
    }
    // Needed after the expansion too: a value ending in a slash followed by "/data" would leave
    // two.
    collapse_slashes(result);
    return result;
}

// Keeps the final slash, so this and get_file_name together give back the text: "a/b.txt" splits
// into "a/" and "b.txt". Without a slash the folder is empty.
String PathMacros::get_folder(const String& text)
{
    const String::size_type slash = text.rfind("/", String::npos, 1);
    return slash == String::npos ? String() : text.substr(0, slash + 1);
}

String PathMacros::get_file_name(const String& text)
{
    const String::size_type slash = text.rfind("/", String::npos, 1);
    return slash == String::npos ? text : text.substr(slash + 1);
}

// Cuts at the last dot, wherever it stands, so pass a bare file name: "dir.d/tool" would become
// "dir". Without a dot the result is empty, which the constructor tests for.
String PathMacros::remove_extension(const String& text)
{
    const String::size_type dot = text.rfind(".", String::npos, 1);
    return dot == String::npos ? String() : text.substr(0, dot);
}

} // namespace norv
