/*
 * Answers two registry values, a processor's name and its speed, from the text of /proc/cpuinfo.
 * query_registry matches the key's prefix, reads the rest as a processor index and has
 * processor_field search that processor's entry. Whatever it does not recognise or find gives
 * nullopt. The file is read anew for each lookup, so a path from set_cpuinfo_path counts from the
 * next query on.
 */
#include "platform/registry.h"

#include <charconv>
#include <cmath>
#include <fstream>

namespace norv::platform {

namespace {

constexpr std::string_view processor_key = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\";
constexpr std::string_view name_value = "ProcessorNameString";
constexpr std::string_view speed_value = "~MHz";

// While this is empty, processor_field reads the system's own file.
std::string& cpuinfo_path()
{
    static std::string path;
    return path;
}

char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A key name is the number as written, so "00" or "+0" name no processor.
std::optional<unsigned> parse_index(std::string_view text)
{
    if (text.empty() || (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    unsigned index = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
    // from_chars stops at the first character that does not fit, so "7x" parses as 7 and only the
    // end check rejects it.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return index;
}

std::string_view trimmed(std::string_view text)
{
    const std::string_view blanks = " \t";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::optional<std::uint32_t> rounded_megahertz(std::string_view text)
{
    double megahertz = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), megahertz);
    // The negated range test also rejects NaN, for which both comparisons are false. The upper
    // limit keeps the rounded result in 32 bits: 4294967295.4 becomes 4294967295, while
    // 4294967295.5 would round up to 2^32.
    if (error != std::errc() || end != text.data() + text.size() || !(megahertz >= 0 && megahertz < 4294967295.5))
        return std::nullopt;
    return static_cast<std::uint32_t>(std::llround(megahertz));
}

// The field of the processor's entry: its "name : value" line after the
// line "processor : <index>" and before the next processor's.
std::optional<std::string> processor_field(unsigned index, std::string_view field)
{
    std::ifstream file(cpuinfo_path().empty() ? std::string("/proc/cpuinfo") : cpuinfo_path());
    bool in_entry = false;
    for (std::string line; std::getline(file, line);) {
        const std::size_t colon = line.find(':');
        // The blank line between entries has no colon and is skipped; only the next "processor"
        // line ends an entry.
        if (colon == std::string::npos)
            continue;
        const std::string_view name = trimmed(std::string_view(line).substr(0, colon));
        const std::string_view value = trimmed(std::string_view(line).substr(colon + 1));
        // A value that is no index gives an empty optional, which differs from the index and so
        // closes the entry.
        if (name == "processor")
            in_entry = parse_index(value) == index;
        else if (in_entry && name == field)
            return std::string(value);
    }
    return std::nullopt;
}

} // namespace

std::optional<RegistryValue> query_registry(RegistryRoot root, std::string_view subkey, std::string_view value_name)
{
    // The size test leaves at least one character after the prefix for the index.
    if (root != RegistryRoot::local_machine || subkey.size() <= processor_key.size() ||
        !same_ignoring_case(subkey.substr(0, processor_key.size()), processor_key))
        return std::nullopt;
    // The whole remainder must be a number, so a key below a processor's own is not found.
    const std::optional<unsigned> index = parse_index(subkey.substr(processor_key.size()));
    if (!index)
        return std::nullopt;
    if (same_ignoring_case(value_name, name_value)) {
        if (auto name = processor_field(*index, "model name"))
            return RegistryValue(std::move(*name));
    } else if (same_ignoring_case(value_name, speed_value)) {
        if (const auto speed = processor_field(*index, "cpu MHz"))
            if (const auto megahertz = rounded_megahertz(*speed))
                return RegistryValue(*megahertz);
    }
    return std::nullopt;
}

void set_cpuinfo_path(const std::string& path)
{
    cpuinfo_path() = path;
}

} // namespace norv::platform
