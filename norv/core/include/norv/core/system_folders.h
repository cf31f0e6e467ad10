#pragma once
// The machine's folders and the running program's file, as engine strings.
// Each keeps its case; an empty text means the machine has no such folder.

#include "norv/core/basic_string.h"

namespace norv {

// folder_id is one of the identifiers of platform::SpecialFolder; any other
// answers the empty text.
String get_special_folder(int folder_id);
String get_module_file_name();
String get_system_folder();
String get_windows_folder();

} // namespace norv
