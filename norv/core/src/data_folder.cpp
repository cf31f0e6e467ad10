/*
 * Builds the path of an application's data folder under %local_appdata%, from a folder set
 * beforehand or else the application's name.
 */
#include "norv/core/data_folder.h"

namespace norv {

namespace {

String& chosen()
{
    static String folder;
    return folder;
}

} // namespace

void set_data_folder(const String& folder)
{
    chosen() = folder;
}

FilesystemString get_data_folder(const String& application_name)
{
    // Setting an empty folder brings the application's name back.
    const String& folder = chosen().empty() ? application_name : chosen();
    return FilesystemString("%local_appdata%/" + folder + "/", true);
}

} // namespace norv
