#pragma once
// Reading values of the system registry by textual path, such as
// "HKEY_LOCAL_MACHINE\HARDWARE\DESCRIPTION\System\CentralProcessor\0". The
// registry is only read; on this platform it holds the processors' names
// ("ProcessorNameString") and speeds ("~MHz") alone.

#include <cstdint>
#include <optional>

#include "norv/core/basic_string.h"
#include "platform/registry.h"

namespace norv::registry {

using Root = platform::RegistryRoot;

struct SplitPath {
    std::optional<Root> root; // none when the path starts with no root name
    String subkey;
};

// The root is the first of "HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG",
// "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_USER" the path starts
// with; the subkey is what follows that name and the one separator after it.
// Without a root the subkey is empty.
SplitPath split_path(const String& path);

// Each answers false, leaving its out value as it was, when the path has no
// root or the value does not exist or is of the other type. An empty text
// reads as a failure too.
bool read_string(const String& path, const String& value_name, String& text);
bool read_dword(const String& path, const String& value_name, std::uint32_t& value);

} // namespace norv::registry
