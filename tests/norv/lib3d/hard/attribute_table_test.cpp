/*
 * Checks how a device picks a display mode from a table of attribute rows. The table gets column
 * names with requested values and then rows, and the row closest to the request is selected.
 * Further calls move that selection, list the values still reachable or drop rows, and the tests
 * read back the row that results. Column order matters throughout, since earlier columns restrict
 * the later ones and outweigh them. The last test passes selected rows on as modes, trying
 * registered devices in turn.
 */
#include "norv/lib3d/hard/attribute_table.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/application/window_creator.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "plain_text.h"

namespace norv::lib3d::hard {
namespace {

using Texts = std::vector<std::string>;

std::vector<String> strings(const Texts& texts)
{
    std::vector<String> result;
    for (const std::string& t : texts)
        result.emplace_back(t.c_str());
    return result;
}

Texts texts(const std::vector<String>& strings)
{
    Texts result;
    for (const String& s : strings)
        result.push_back(text(s));
    return result;
}

const Texts columns = {"Fullscreen", "ResolutionX", "ResolutionY", "Antialiasing"};
const std::string windowed = "No (Window mode)";

class AttributeTableTest : public ::testing::Test {
protected:
    // Names go in first because add_attribute_table_row throws when a row's length differs from
    // the column count. No separate call selects a row; the selection is up to date when this
    // returns.
    void fill(recording::Hardware& device, const Texts& requested, const std::vector<Texts>& rows)
    {
        device.set_attribute_names(strings(columns), strings(requested));
        for (const Texts& row : rows)
            device.add_attribute_table_row(strings(row));
    }
    void fill(const Texts& requested, const std::vector<Texts>& rows) { fill(hardware, requested, rows); }

    // Needs a table with rows: an emptied table still reports row 0, which would index past the
    // end here.
    Texts selected() const { return texts(hardware.get_rows()[static_cast<std::size_t>(hardware.get_selected_row())]); }
    bool set(const std::string& name, const std::string& value)
    {
        return hardware.set_attribute(name.c_str(), value.c_str());
    }

    logs::Creator log{"attribute table tests"};
    recording::Hardware hardware{"test adapter"};
};

TEST_F(AttributeTableTest, RowsAreLoggedAndTheClosestToTheRequestedValuesIsSelected)
{
    ::testing::internal::CaptureStdout();
    fill({"Yes", "800", "600", "None"},
         {{"Yes", "1024", "768", "None"}, {"Yes", "800", "600", "None"}, {windowed, "1024", "768", "None"}});
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              " | Fullscreen | ResolutionX | ResolutionY | Antialiasing\n"
              " | Yes | 800 | 600 | None\n"
              "-------------------------------------------------------------\n"
              " | Yes | 1024 | 768 | None\n"
              " | Yes | 800 | 600 | None\n"
              " | No (Window mode) | 1024 | 768 | None\n");
    EXPECT_EQ(hardware.get_selected_row(), 1);
    EXPECT_EQ(text(hardware.get_selected_value("ResolutionY")), "600");
    EXPECT_EQ(text(hardware.get_selected_value("Resolution")), "");
    // The column count, 4 here, stands for not found. Case and a trailing blank both count as
    // differences.
    EXPECT_EQ(hardware.find_attribute("Antialiasing"), 3u);
    EXPECT_EQ(hardware.find_attribute("antialiasing"), 4u);
    EXPECT_EQ(hardware.find_attribute("Antialiasing "), 4u);
}

TEST_F(AttributeTableTest, EqualDistancesKeepTheEarliestRow)
{
    // Both rows miss the request in the two resolution columns. 800 x 600 is numerically nearer to
    // 640 x 480, yet row 0 stays, so what counts is whether values differ, not by how much.
    fill({"Yes", "640", "480", "None"}, {{"Yes", "1024", "768", "None"}, {"Yes", "800", "600", "None"}});
    EXPECT_EQ(hardware.get_selected_row(), 0);
}

TEST_F(AttributeTableTest, SettingAnAttributeMovesOnlyAmongRowsThatKeepTheEarlierColumns)
{
    fill({"Yes", "1024", "768", "None"},
         {{"Yes", "1024", "768", "None"}, {"Yes", "800", "600", "None"}, {windowed, "1024", "768", "None"}});
    ASSERT_EQ(hardware.get_selected_row(), 0);

    EXPECT_TRUE(set("Fullscreen", windowed));
    EXPECT_EQ(hardware.get_selected_row(), 2);
    // Only row 1 has 800, but it is a Yes row. Taking it would undo the choice made in the earlier
    // Fullscreen column, so the call fails and the selection stays.
    EXPECT_FALSE(set("ResolutionX", "800"));
    EXPECT_EQ(hardware.get_selected_row(), 2);
    EXPECT_FALSE(set("Refresh", "60"));
    EXPECT_FALSE(set("Fullscreen", "yes"));
    EXPECT_EQ(hardware.get_selected_row(), 2);

    // Rows 0 and 1 both have Yes; row 0 wins, sharing 1024 and 768 with the row being left and
    // with the request.
    EXPECT_TRUE(set("Fullscreen", "Yes"));
    EXPECT_EQ(hardware.get_selected_row(), 0);
    // Later columns are free to follow: ResolutionY becomes 600 along with this change.
    EXPECT_TRUE(set("ResolutionX", "800"));
    EXPECT_EQ(hardware.get_selected_row(), 1);
}

TEST_F(AttributeTableTest, SettingPrefersKeptValuesThenRequestedValuesThenAny)
{
    // The three candidates below have 4x, which matches neither the selected 2x nor the requested
    // None, so antialiasing cannot decide between them.
    const Texts selection = {"Yes", "800", "600", "2x"};
    const Texts any = {windowed, "640", "480", "4x"};
    const Texts requested = {windowed, "1024", "768", "4x"};
    const Texts kept = {windowed, "800", "600", "4x"};
    // Where a preference is tested the expected winner comes last, so that simply taking the first
    // windowed row would fail the case.
    const struct {
        const char* name;
        std::vector<Texts> candidates;
        Texts expected;
    } cases[] = {
        {"kept beats requested and any", {any, requested, kept}, kept},
        {"requested beats any", {any, requested}, requested},
        {"the first of equals", {any, any}, any},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh device per case, since setting the same number of columns again keeps the old
        // rows.
        recording::Hardware device("case");
        std::vector<Texts> rows = {selection};
        rows.insert(rows.end(), c.candidates.begin(), c.candidates.end());
        fill(device, {"Yes", "1024", "768", "None"}, rows);
        // Row 0 shares only Fullscreen with the request, while the candidate named requested
        // shares both resolutions. Row 0 is still selected, so the first column outweighs those
        // two together.
        ASSERT_EQ(device.get_selected_row(), 0);
        ASSERT_TRUE(device.set_attribute("Fullscreen", windowed.c_str()));
        EXPECT_EQ(texts(device.get_rows()[static_cast<std::size_t>(device.get_selected_row())]), c.expected);
    }
}

TEST_F(AttributeTableTest, ValuesOfAColumnFollowTheSelectionOfTheEarlierColumns)
{
    fill({"Yes", "1024", "768", "None"}, {{"Yes", "1024", "768", "None"},
                                          {"Yes", "800", "600", "None"},
                                          {"Yes", "1024", "768", "2x"},
                                          {windowed, "640", "480", "None"},
                                          {"Yes", "640", "480", "None"}});
    // Rows 0, 1, 2 and 4 share the selected Yes and give 1024, 800, 1024 and 640; the repeat is
    // dropped and first appearance sets the order.
    EXPECT_EQ(texts(hardware.get_attribute_values("ResolutionX")), (Texts{"1024", "800", "640"}));
    // Three earlier columns must match the selection here, which leaves rows 0 and 2.
    EXPECT_EQ(texts(hardware.get_attribute_values("Antialiasing")), (Texts{"None", "2x"}));
    EXPECT_EQ(texts(hardware.get_attribute_values("Fullscreen")), (Texts{"Yes", windowed}));
    EXPECT_TRUE(hardware.get_attribute_values("Refresh").empty());

    ASSERT_TRUE(set("Fullscreen", windowed));
    EXPECT_EQ(texts(hardware.get_attribute_values("ResolutionX")), (Texts{"640"}));
}

TEST_F(AttributeTableTest, FilteringKeepsAllowedRowsAndReselects)
{
    fill({"Yes", "1024", "768", "None"},
         {{"Yes", "1024", "768", "None"}, {"Yes", "800", "600", "None"}, {windowed, "1024", "768", "None"}});

    // An unknown column fails without touching rows or selection, unlike the filter further down
    // that matches no row and fails after emptying the table.
    EXPECT_FALSE(hardware.filter_attribute("Refresh", strings({"60"})));
    EXPECT_EQ(hardware.get_rows().size(), 3u);
    EXPECT_EQ(hardware.get_selected_row(), 0);

    // 640 appears in no row; an allowed value without a match is simply unused, and the 800 row
    // remains.
    EXPECT_TRUE(hardware.filter_attribute("ResolutionX", strings({"800", "640"})));
    EXPECT_EQ(hardware.get_rows().size(), 1u);
    EXPECT_EQ(selected(), (Texts{"Yes", "800", "600", "None"}));

    ASSERT_TRUE(set("Fullscreen", "Yes"));
    EXPECT_FALSE(hardware.filter_attribute("Fullscreen", strings({windowed})));
    EXPECT_TRUE(hardware.get_rows().empty());
    EXPECT_EQ(hardware.get_selected_row(), 0);
    EXPECT_EQ(text(hardware.get_selected_value("Fullscreen")), "");
    EXPECT_TRUE(hardware.get_attribute_values("Fullscreen").empty());
    EXPECT_FALSE(set("Fullscreen", "Yes"));

    WindowCreator window(512, 384, false);
    ::testing::internal::CaptureStdout();
    // An empty table is refused before the recording device takes a mode, so get_mode() stays
    // empty. The logged message has no line end.
    EXPECT_FALSE(hardware.set_selected_mode(window.get_window()));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Hardware Selector: empty attributes table, bailing out");
    EXPECT_TRUE(hardware.get_mode().empty());
}

TEST_F(AttributeTableTest, FilteringSelectsTheClosestRemainingRow)
{
    fill({"Yes", "1024", "768", "None"}, {{"Yes", "1024", "768", "None"},
                                          {windowed, "800", "600", "2x"},
                                          {windowed, "1024", "768", "2x"},
                                          {windowed, "1024", "768", "None"}});
    // The three remaining rows all miss Fullscreen, and only the last matches the other columns.
    // The filter must therefore choose again by distance and not take the first row left.
    EXPECT_TRUE(hardware.filter_attribute("Fullscreen", strings({windowed})));
    EXPECT_EQ(selected(), (Texts{windowed, "1024", "768", "None"}));
}

TEST_F(AttributeTableTest, CountsThatDoNotMatchTheColumnsThrow)
{
    const struct {
        const char* name;
        std::function<void()> call;
        const char* where;
        const char* what;
    } cases[] = {
        {"names", [this] { hardware.set_attribute_names(strings(columns), strings({"Yes"})); },
         "norv::lib3d::hard::Hardware::set_attribute_names", "names.size() != values.size()"},
        {"row", [this] { hardware.add_attribute_table_row(strings({"Yes", "800", "600"})); },
         "norv::lib3d::hard::Hardware::add_attribute_table_row", "attribute_names.size() != values.size()"},
    };
    fill({"Yes", "800", "600", "None"}, {{"Yes", "800", "600", "None"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Reached only when the call returns normally; without it a missing exception could
            // slip through.
            ADD_FAILURE() << "no exception";
        } catch (const Gluck& gluck) {
            EXPECT_EQ(text(gluck.get_where()), c.where);
            EXPECT_EQ(text(gluck.get_what()), c.what);
        }
        // The failed calls must leave the table as it was, with its one row and four names.
        EXPECT_EQ(hardware.get_rows().size(), 1u);
        EXPECT_EQ(hardware.get_attribute_names().size(), 4u);
    }
}

TEST_F(AttributeTableTest, NewColumnsOfAnotherCountDropTheRows)
{
    fill({"Yes", "800", "600", "None"}, {{"Yes", "1024", "768", "None"}, {"Yes", "800", "600", "None"}});
    // Four columns replace four, so the two rows still fit and are kept although the last column
    // has a new name.
    hardware.set_attribute_names(strings({"Fullscreen", "ResolutionX", "ResolutionY", "Refresh"}),
                                 strings({"Yes", "800", "600", "60"}));
    EXPECT_EQ(hardware.get_rows().size(), 2u);
    hardware.set_attribute_names(strings({"Fullscreen", "Resolution"}), strings({"Yes", "800x600"}));
    EXPECT_TRUE(hardware.get_rows().empty());
    EXPECT_EQ(hardware.get_selected_row(), 0);
    EXPECT_TRUE(hardware.get_attribute_values("Fullscreen").empty());
}

TEST_F(AttributeTableTest, WideTablesStillFindTheirRows)
{
    // Twelve columns: the cost of a row that differs everywhere passes 10000.
    const Texts names = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
    hardware.set_attribute_names(strings(names), strings(Texts(names.size(), "0")));
    hardware.add_attribute_table_row(strings(Texts(names.size(), "0")));
    hardware.add_attribute_table_row(strings(Texts(names.size(), "1")));
    ASSERT_EQ(hardware.get_selected_row(), 0);
    // Row 1 shares no value with the request or the current row, but it is the only one with 1 in
    // column a. A search that began from a best cost of 10000 would miss it.
    EXPECT_TRUE(hardware.set_attribute("a", "1"));
    EXPECT_EQ(hardware.get_selected_row(), 1);
}

TEST_F(AttributeTableTest, TheFirstDeviceWhoseSelectedModeStartsIsUsed)
{
    const Manager::Creator devices;
    WindowCreator window(512, 384, false);
    recording::Hardware refusing("refusing");
    recording::Hardware empty("empty");
    fill(refusing, {"Yes", "800", "600", "None"}, {{"Yes", "800", "600", "None"}});
    refusing.set_accepts_modes(false);
    // Row 1 differs from the request in one column and row 0 in two, but row 0 is selected because
    // Fullscreen weighs more. The mode checked below is therefore 1024 x 768.
    fill({"Yes", "800", "600", "None"}, {{"Yes", "1024", "768", "None"}, {windowed, "800", "600", "None"}});
    EXPECT_EQ(set_mode_on_first_hardware(window.get_window()), nullptr);

    // Registration order is the order of trial: one that refuses, one with an empty table, then
    // one that accepts.
    for (recording::Hardware* device : {&refusing, &empty, &hardware})
        Manager::add_hardware(device);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(set_mode_on_first_hardware(window.get_window()), &hardware);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Hardware Selector: empty attributes table, bailing out");
    EXPECT_EQ(texts(hardware.get_mode()), (Texts{"Yes", "1024", "768", "None"}));
    EXPECT_TRUE(refusing.get_mode().empty());

    hardware.set_accepts_modes(false);
    EXPECT_EQ(set_mode_on_first_hardware(window.get_window()), nullptr);
    // The devices are registered by address and two of them are locals, so they are taken out
    // before those are destroyed.
    for (recording::Hardware* device : {&refusing, &empty, &hardware})
        Manager::remove_hardware(device);
}

} // namespace
} // namespace norv::lib3d::hard
