#pragma once
// content/names.table as the content tests read it: one entry per line of
// "<kind> <field>...", comments and blank lines skipped.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace norv::testing_support {

struct TableEntry {
    std::string kind;
    std::vector<std::string> fields;
};

inline std::vector<TableEntry> read_names_table(const std::string& path)
{
    std::vector<TableEntry> entries;
    std::ifstream table(path);
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream words(line);
        TableEntry entry;
        if (!(words >> entry.kind) || entry.kind.starts_with("#"))
            continue;
        for (std::string field; words >> field;)
            entry.fields.push_back(field);
        entries.push_back(entry);
    }
    return entries;
}

inline std::vector<TableEntry> entries_of(const std::vector<TableEntry>& entries, const std::string& kind)
{
    std::vector<TableEntry> chosen;
    for (const TableEntry& entry : entries) {
        if (entry.kind == kind)
            chosen.push_back(entry);
    }
    return chosen;
}

// "80x80" as two numbers.
inline std::pair<int, int> table_size(const std::string& text)
{
    const auto x = text.find('x');
    return {std::stoi(text.substr(0, x)), std::stoi(text.substr(x + 1))};
}

// The resource's base name: what the game asks for, without the extension.
inline std::string base_name(const std::string& name)
{
    return name.substr(0, name.rfind('.'));
}

} // namespace norv::testing_support
