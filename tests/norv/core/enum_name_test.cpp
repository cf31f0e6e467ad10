/*
 * Looks rows up in small tables of names and values, by word and by value, and checks the row
 * found. Both lookups answer a pointer into the table, or null when no row fits, so two rows with
 * the same value can be told apart by their address. The tables close with a row whose name is
 * empty.
 */
#include "norv/core/enum_name.h"

#include <cstdint>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>

namespace norv {
namespace {

enum class Blend { alpha, add, add_alpha };

// Two words for one value, and a word that is the start of another.
constexpr EnumName<Blend> blend_names[] = {
    {"BM_ALPHA", Blend::alpha}, {"BM_ADD", Blend::add}, {"BM_ADD_ALPHA", Blend::add_alpha}, {"ADD", Blend::add}, {},
};

const EnumName<Blend>* word(std::string_view text)
{
    return lookup_word(blend_names, text.data(), text.data() + text.size());
}

TEST(EnumName, AWordMatchesOnlyAWholeRowName)
{
    // Stops the test on null, since the next lines read through the pointer.
    ASSERT_NE(word("BM_ADD"), nullptr);
    EXPECT_EQ(word("BM_ADD")->value, Blend::add);
    EXPECT_EQ(word("BM_ADD_ALPHA")->value, Blend::add_alpha);
    EXPECT_EQ(word("ADD")->value, Blend::add);
    // In turn: a name cut short, one with a character too many, the wrong case, a leading space,
    // the empty word, which must not match the closing row, and an unknown word.
    for (const std::string_view absent : {"BM_AD", "BM_ADD_", "bm_add", " BM_ADD", "", "NONE"}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(word(absent), nullptr);
    }
}

TEST(EnumName, AValueGivesTheFirstRowHoldingIt)
{
    // Rows 1 and 3 both hold add, and the lower one is the answer.
    EXPECT_EQ(lookup_value(blend_names, Blend::add), &blend_names[1]);
    EXPECT_EQ(lookup_value(blend_names, Blend::alpha), &blend_names[0]);
    EXPECT_EQ(lookup_value(blend_names, static_cast<Blend>(7)), nullptr);
}

TEST(EnumName, TablesAreUsableDuringConstantInitialisation)
{
    constexpr std::string_view text = "BM_ADD_ALPHA";
    static_assert(lookup_word(blend_names, text.data(), text.data() + text.size()) == &blend_names[2]);
    static_assert(lookup_value(blend_names, Blend::add) == &blend_names[1]);
}

// Saving a boolean takes the first row holding its value, so the order matters.
constexpr std::pair<std::string_view, std::uint8_t> boolean_rows[] = {
    {"false", 0}, {"true", 1}, {"0", 0}, {"1", 1}, {"False", 0}, {"True", 1}, {"FALSE", 0}, {"TRUE", 1},
};

TEST(EnumName, BooleanTablesHoldTheWordsInOrder)
{
    const EnumName<std::uint8_t>* row = boolean_names;
    const EnumName<std::uint8_t, char16_t>* wide = boolean_names_wide;
    for (const auto& [name, value] : boolean_rows) {
        SCOPED_TRACE(name);
        EXPECT_EQ(std::string_view(row->first, static_cast<std::size_t>(row->last - row->first)), name);
        EXPECT_EQ(row->value, value);
        EXPECT_EQ(std::u16string(wide->first, wide->last), std::u16string(name.begin(), name.end()));
        EXPECT_EQ(wide->value, value);
        ++row;
        ++wide;
    }
    // After the eight rows above, both pointers stand on the closing row.
    EXPECT_EQ(row->first, row->last);
    EXPECT_EQ(wide->first, wide->last);
}

} // namespace
} // namespace norv
