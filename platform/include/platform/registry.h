#pragma once
// A read-only stand-in for the system registry. The only values it holds
// are the processors' names and speeds, read from /proc/cpuinfo, under
// HKEY_LOCAL_MACHINE "HARDWARE\DESCRIPTION\System\CentralProcessor\<n>"
// (n as the "processor" field counts): "ProcessorNameString" (text, the
// "model name") and "~MHz" (number, "cpu MHz" rounded). Key and value names
// match without regard to ASCII case, as the registry's do.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace norv::platform {

// The predefined keys, with their values in the original registry.
enum class RegistryRoot : std::uint32_t {
    classes_root = 0x80000000,
    current_user = 0x80000001,
    local_machine = 0x80000002,
    users = 0x80000003,
    current_config = 0x80000005,
};

// A text value (REG_SZ) or a 32-bit number (REG_DWORD).
using RegistryValue = std::variant<std::string, std::uint32_t>;

// Nothing for a key or value that does not exist; keys are never made.
std::optional<RegistryValue> query_registry(RegistryRoot root, std::string_view subkey, std::string_view value_name);

// Where the processor table is read from; empty restores /proc/cpuinfo.
// For tests.
void set_cpuinfo_path(const std::string& path);

} // namespace norv::platform
