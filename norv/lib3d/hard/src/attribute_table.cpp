/*
 * Holds a table of possible settings, one row per combination and one column per attribute, with
 * one row selected. Column order is priority: a choice in one column considers only rows that keep
 * the selected values in the columns before it, and may change the columns after it. Names and
 * requested values have to be set before rows are added, because each new row is measured against
 * them. Filtering removes rows for good and picks the selection afresh.
 */
#include "norv/lib3d/hard/attribute_table.h"

#include <algorithm>
#include <optional>

#include "norv/core/gluck.h"
#include "norv/core/log.h"

namespace norv::lib3d::hard {
namespace {

void log_values(const std::vector<String>& values)
{
    logs::Log& log = logs::log();
    for (const String& value : values)
        log << " | " << value;
    log << "\n";
}

// The row keeps the selected values in every column before column.
bool agrees_before(const AttributeTable::Row& row, const AttributeTable::Row& selected, std::size_t column)
{
    return std::equal(row.begin(), row.begin() + static_cast<std::ptrdiff_t>(column), selected.begin());
}

} // namespace

void AttributeTable::set_attribute_names(const std::vector<String>& names, const Row& values)
{
    if (names.size() != values.size())
        throw Gluck("norv::lib3d::hard::Hardware::set_attribute_names", "names.size() != values.size()");
    // Rows of another width would not fit the new columns, so a different number of names drops
    // them. With the same number, the rows and the selection stay even if the names differ.
    if (names.size() != names_.size()) {
        rows_.clear();
        selected_ = 0;
    }
    names_ = names;
    requested_ = values;
    log_values(names_);
    log_values(requested_);
    logs::log() << "-------------------------------------------------------------\n";
}

void AttributeTable::add_attribute_table_row(const Row& values)
{
    if (values.size() != names_.size())
        throw Gluck("norv::lib3d::hard::Hardware::add_attribute_table_row",
                    "attribute_names.size() != values.size()");
    log_values(values);
    // Added before the comparison, so the first row is measured against itself. Only a strictly
    // smaller distance moves the selection; on a tie the earlier row stays.
    rows_.push_back(values);
    // The first row is selected already: index 0.
    if (distance(values) < distance(rows_[static_cast<std::size_t>(selected_)]))
        selected_ = static_cast<std::int32_t>(rows_.size() - 1);
}

bool AttributeTable::set_attribute(const String& name, const String& value)
{
    const std::size_t column = find_attribute(name);
    if (column == names_.size() || rows_.empty())
        return false;
    const Row& selected = rows_[static_cast<std::size_t>(selected_)];
    // Costs grow by a factor of 3 per column, so wide tables need no cap on
    // the best cost: the first candidate always counts.
    std::optional<std::uint64_t> best_cost;
    std::size_t best = 0;
    for (std::size_t r = 0; r < rows_.size(); ++r) {
        const Row& row = rows_[r];
        if (row[column] != value || !agrees_before(row, selected, column))
            continue;
        std::uint64_t cost = 0;
        for (std::size_t j = column; j < names_.size(); ++j) {
            // Base-3 digits, the leftmost weighing most: 0 keeps the selected value, 1 takes the
            // requested one, 2 is neither. Digits 0, 1, 2 give 15 and digits 0, 2, 0 give 18, so
            // the row that does better in the earlier column wins.
            cost += row[j] == selected[j] ? 0 : row[j] == requested_[j] ? 1 : 2;
            cost *= 3;
        }
        if (!best_cost || cost < *best_cost) {
            best_cost = cost;
            best = r;
        }
    }
    if (!best_cost)
        return false;
    selected_ = static_cast<std::int32_t>(best);
    return true;
}

bool AttributeTable::filter_attribute(const String& name, const std::vector<String>& allowed)
{
    const std::size_t column = find_attribute(name);
    if (column == names_.size())
        return false;
    std::erase_if(rows_, [&](const Row& row) {
        return std::find(allowed.begin(), allowed.end(), row[column]) == allowed.end();
    });
    // Erasing shifts the rows, so the old index no longer fits. The selection goes to the row
    // nearest the requested values, not to the former choice.
    select_closest();
    return !rows_.empty();
}

std::vector<String> AttributeTable::get_attribute_values(const String& name) const
{
    std::vector<String> values;
    const std::size_t column = find_attribute(name);
    if (column == names_.size() || rows_.empty())
        return values;
    const Row& selected = rows_[static_cast<std::size_t>(selected_)];
    for (const Row& row : rows_) {
        if (agrees_before(row, selected, column) &&
            std::find(values.begin(), values.end(), row[column]) == values.end())
            values.push_back(row[column]);
    }
    return values;
}

String AttributeTable::get_selected_value(const String& name) const
{
    const std::size_t column = find_attribute(name);
    if (column == names_.size() || rows_.empty())
        return String();
    return rows_[static_cast<std::size_t>(selected_)][column];
}

// names_.size() stands for an unknown name; callers test for it before they index a row.
std::size_t AttributeTable::find_attribute(const String& name) const
{
    return static_cast<std::size_t>(std::find(names_.begin(), names_.end(), name) - names_.begin());
}

// Earlier mismatches weigh more: with three columns, missing only the first costs 27, while
// missing both of the others costs 12.
std::uint64_t AttributeTable::distance(const Row& row) const
{
    std::uint64_t d = 0;
    for (std::size_t i = 0; i < names_.size(); ++i)
        d = (d + (row[i] != requested_[i] ? 1 : 0)) * 3;
    return d;
}

void AttributeTable::select_closest()
{
    selected_ = 0;
    for (std::size_t r = 1; r < rows_.size(); ++r) {
        if (distance(rows_[r]) < distance(rows_[static_cast<std::size_t>(selected_)]))
            selected_ = static_cast<std::int32_t>(r);
    }
}

} // namespace norv::lib3d::hard
