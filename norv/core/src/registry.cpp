/*
 * Reads registry values by a path that begins with the name of a root key. split_path turns that
 * name into a Root and the rest into a subkey, and query passes both to the platform. An unknown
 * root, an absent value and a value of another type all make the readers return false and leave
 * the output as it was.
 */
#include "norv/core/registry.h"

#include <string>
#include <string_view>

namespace norv::registry {

namespace {

// In the order a path is tested against them.
const struct {
    std::string_view name;
    Root root;
} roots[] = {
    {"HKEY_CLASSES_ROOT", Root::classes_root},   {"HKEY_CURRENT_CONFIG", Root::current_config},
    {"HKEY_LOCAL_MACHINE", Root::local_machine}, {"HKEY_USERS", Root::users},
    {"HKEY_CURRENT_USER", Root::current_user},
};

std::string_view view(const String& text)
{
    return std::string_view(text.data(), text.size());
}

std::optional<platform::RegistryValue> query(const String& path, const String& value_name)
{
    const SplitPath split = split_path(path);
    if (!split.root)
        return std::nullopt;
    return platform::query_registry(*split.root, view(split.subkey), view(value_name));
}

} // namespace

SplitPath split_path(const String& path)
{
    for (const auto& [name, root] : roots) {
        // The match is case-sensitive. The character after the name is dropped as the separator
        // without a check: HKEY_USERS has 10 characters, so the subkey starts at index 11.
        if (view(path).starts_with(name))
            return {root, path.substr(name.size() + 1)};
    }
    return {};
}

bool read_string(const String& path, const String& value_name, String& text)
{
    // Must outlive stored, which points into it.
    const auto value = query(path, value_name);
    const std::string* stored = value ? std::get_if<std::string>(&*value) : nullptr;
    // An empty text counts as absent, so the caller's default stays.
    if (stored == nullptr || stored->empty())
        return false;
    // The text ends at its terminator.
    text = String(stored->c_str());
    return true;
}

bool read_dword(const String& path, const String& value_name, std::uint32_t& value)
{
    const auto stored = query(path, value_name);
    const std::uint32_t* number = stored ? std::get_if<std::uint32_t>(&*stored) : nullptr;
    if (number == nullptr)
        return false;
    value = *number;
    return true;
}

} // namespace norv::registry
