/*
 * Holds a shared set of glyph records and a direct index for the low character codes; codes past
 * the index go to a map lookup in find_beyond. The index stores raw pointers into the map, so
 * records_ must stay held as long as they are used, and set rebuilds both together.
 */
#include "truetext/glyph_table.h"

#include <algorithm>

namespace TrueText {

std::shared_ptr<const GlyphTable> GlyphTable::make(std::shared_ptr<const GlyphRecords> records)
{
    auto table = std::make_shared<GlyphTable>();
    table->set(std::move(records));
    return table;
}

void GlyphTable::set(std::shared_ptr<const GlyphRecords> records)
{
    records_ = std::move(records);
    index_.fill(nullptr);
    reach_ = 0;
    if (!records_)
        return;
    const auto reach = [this](long long value) { reach_ = std::max(reach_, value < 0 ? -value : value); };
    reach(records_->origin_x);
    reach(records_->origin_y);
    reach(records_->line_height);
    for (const auto& [c, record] : records_->glyphs) {
        if (c < index_.size())
            index_[c] = &record;
        for (const int value : {record.bearing_position, record.baseline, record.left, record.top, record.right,
                                record.bottom})
            reach(value);
        // Division drops the fraction, so one pixel is added away from zero: 650 gives 11, -650
        // gives -11.
        reach(record.advance / 64 + (record.advance < 0 ? -1 : 1));
    }
}

const GlyphRecord* GlyphTable::find_beyond(char16_t c) const
{
    if (!records_)
        return nullptr;
    const auto found = records_->glyphs.find(c);
    return found == records_->glyphs.end() ? nullptr : &found->second;
}

} // namespace TrueText
