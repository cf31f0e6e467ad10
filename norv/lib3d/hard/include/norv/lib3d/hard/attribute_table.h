#pragma once
// A device's video modes as text: one column per attribute ("Fullscreen",
// "ResolutionX", ...), one row per combination the device supports, the
// values the device prefers, and the selected row that setting a mode uses.
// Selection stays as close as it can to the previous selection and to the
// preferred values; earlier columns weigh more than all later ones together.
// Values compare as whole texts, byte for byte. Every device is one (see
// Hardware); main thread only.

#include <cstdint>
#include <vector>

#include "norv/core/basic_string.h"

namespace norv::lib3d::hard {

class AttributeTable {
public:
    using Row = std::vector<String>;

    // Sets the columns and the preferred values, and logs them. The device
    // calls it once, before its rows; rows of another width are dropped.
    // norv::Gluck when the counts differ.
    void set_attribute_names(const std::vector<String>& names, const Row& values);
    // Appends a row, logs it and selects it when it is strictly closer to the
    // preferred values than the selection. norv::Gluck when its width is not
    // the column count.
    void add_attribute_table_row(const Row& values);

    // Moves the selection to the best row that keeps the selected values of
    // the earlier columns and has this value in this column; false, keeping
    // the selection, when there is no such row or column.
    bool set_attribute(const String& name, const String& value);
    // Keeps only the rows whose value in the column is one of the allowed
    // ones and selects the closest to the preferred values. False for a
    // column that does not exist (nothing changes) and when no row remains
    // (the table is left empty).
    bool filter_attribute(const String& name, const std::vector<String>& allowed);

    // The distinct values of the column among the rows that keep the selected
    // values of the earlier columns, in row order; empty for no such column.
    std::vector<String> get_attribute_values(const String& name) const;
    // Empty for no such column or no rows.
    String get_selected_value(const String& name) const;
    // The first column of that name, or the column count.
    std::size_t find_attribute(const String& name) const;

    const std::vector<String>& get_attribute_names() const { return names_; }
    const std::vector<Row>& get_rows() const { return rows_; }
    const Row& get_requested_values() const { return requested_; }
    // 0 while the table is empty.
    std::int32_t get_selected_row() const { return selected_; }

protected:
    AttributeTable() = default;
    ~AttributeTable() = default;

private:
    // Each differing column counts 1, weighted by 3 per later column.
    std::uint64_t distance(const Row& row) const;
    void select_closest();

    std::vector<String> names_;
    std::vector<Row> rows_;
    std::int32_t selected_ = 0;
    Row requested_;
};

} // namespace norv::lib3d::hard
