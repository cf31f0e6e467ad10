/*
 * Asks the platform layer for system folders and the program's own path and returns each as an
 * engine String.
 */
#include "norv/core/system_folders.h"

#include <string>

#include "platform/folders.h"

namespace norv {

namespace {

String to_engine(const std::string& text)
{
    return String(text.data(), text.data() + text.size());
}

} // namespace

String get_special_folder(int folder_id)
{
    // The cast is unchecked, so folder_id has to be a platform::SpecialFolder value.
    return to_engine(platform::special_folder(static_cast<platform::SpecialFolder>(folder_id)));
}

String get_module_file_name()
{
    return to_engine(platform::executable_path());
}

String get_system_folder()
{
    return to_engine(platform::system_folder());
}

String get_windows_folder()
{
    return to_engine(platform::windows_folder());
}

} // namespace norv
