#include "norv/core/crash.h"

#include <chrono>
#include <string>

#include "norv/core/code_page.h"
#include "norv/core/data_folder.h"
#include "norv/core/file.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/system_folders.h"
#include "platform/crash.h"
#include "platform/folders.h"

namespace norv::crash {

namespace {

// The original's name buffers hold 260 characters with the terminator.
constexpr std::size_t name_limit = 259;

String& installed_minidump()
{
    static String name;
    return name;
}

// "-%y%m%d-%H%M%S.dmp" of the current UTC time.
String utc_stamp()
{
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    return String::format("-%02d%02u%02u-%02d%02d%02d.dmp", static_cast<int>(date.year()) % 100,
                          static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                          static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                          static_cast<int>(time.seconds().count()));
}

// Counted in UTF-16 units, as the original counts; not UTF-8 at all is too long.
bool fits(const String& name)
{
    WString wide;
    return convert::to_wide(name, wide) && wide.size() <= name_limit;
}

std::string text_of(const FilesystemString& path)
{
    const String& text = path.get_text();
    return std::string(text.data(), text.size());
}

} // namespace

void install(const String& application_folder_name)
{
    unload();
    if (get_special_folder(static_cast<int>(platform::SpecialFolder::app_data)).empty())
        return;
    // Lower-cased as every engine path is, the dumps land with the
    // application's other data.
    const FilesystemString folder = get_data_folder(application_folder_name);
    const String stamp = utc_stamp();
    const FilesystemString minidump = folder + ("minidump" + stamp);
    const FilesystemString fulldump = folder + ("fulldump" + stamp);
    if (!fits(minidump.get_text()) || !fits(fulldump.get_text()))
        return;
    // A crash before anything else made the folder would otherwise lose its dump.
    File::create_folders(minidump);
    if (platform::install_crash_handler(text_of(minidump), text_of(fulldump),
                                        platform::crash_question_from_environment()))
        installed_minidump() = minidump.get_text();
}

void unload()
{
    platform::uninstall_crash_handler();
    installed_minidump() = String();
}

String get_minidump_name()
{
    return installed_minidump();
}

} // namespace norv::crash
