/*
 * Checks a keyboard device on its own: its key table, the events its handlers queue, its control
 * kinds and its registration with the manager. The tests call the handlers directly, then drain
 * the manager's queue through take_events and compare short texts, so device, kind and control or
 * character are checked in one string. The fixture builds a new manager and keyboard for each
 * test, so events left in the queue by one test cannot reach the next.
 */
#include "norv/input/hard/windows/keyboard.h"

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/input/event_text.h"
#include "norv/input/manager.h"
#include "plain_text.h"

namespace norv::input::hard::windows {
namespace {

using testing_support::take_events;
using Events = std::vector<std::string>;

struct NamedKey {
    int code;
    std::string name;
};

// The named keys, in table order.
const std::vector<NamedKey> named_keys = {
    {27, "Esc"}, {13, "Enter"}, {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"}, {32, "Space"},
    {46, "Delete"}, {8, "BackSpace"}, {16, "Shift"}, {17, "Ctrl"}, {107, "Plus"}, {109, "Minus"}, {9, "Tab"},
    {112, "F1"}, {113, "F2"}, {114, "F3"}, {115, "F4"}, {116, "F5"}, {117, "F6"}, {118, "F7"}, {119, "F8"},
    {120, "F9"}, {121, "F10"}, {122, "F11"}, {123, "F12"},
    {48, "0"}, {49, "1"}, {50, "2"}, {51, "3"}, {52, "4"}, {53, "5"}, {54, "6"}, {55, "7"}, {56, "8"}, {57, "9"},
    {65, "A"}, {66, "B"}, {67, "C"}, {68, "D"}, {69, "E"}, {70, "F"}, {71, "G"}, {72, "H"}, {73, "I"},
    {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"}, {78, "N"}, {79, "O"}, {80, "P"}, {81, "Q"}, {82, "R"},
    {83, "S"}, {84, "T"}, {85, "U"}, {86, "V"}, {87, "W"}, {88, "X"}, {89, "Y"}, {90, "Z"},
};

class KeyboardDevice : public ::testing::Test {
protected:
    // Declared before the keyboard, so the manager exists when the device is constructed and is
    // still there when it is destroyed, as members go in reverse order.
    Manager::Creator creator;
    Keyboard keyboard;
};

TEST_F(KeyboardDevice, TheTableHoldsTheNamedKeysThenEveryOtherCodeInIncreasingOrder)
{
    std::vector<NamedKey> expected = named_keys;
    std::map<int, std::string> names;
    for (const NamedKey& key : named_keys)
        names[key.code] = key.name;
    // emplace inserts only where a code has no name yet, so its bool picks the codes missing from
    // the named table: 65 stays "A", while 20 is added as "Key#20". Afterwards names covers 0 to
    // 255, which the lookup loop below relies on.
    for (int code = 0; code < 256; ++code)
        if (names.emplace(code, "Key#" + std::to_string(code)).second)
            expected.push_back({code, names[code]});

    const std::vector<Keyboard::Key>& keys = keyboard.get_keys();
    // Fatal on a mismatch, because the loop indexes expected by the size of keys.
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(keys[i].code, expected[i].code);
        EXPECT_EQ(text(keys[i].name), expected[i].name);
    }
    for (int code = 0; code < 256; ++code) {
        SCOPED_TRACE("code " + std::to_string(code));
        EXPECT_EQ(text(keyboard.get_key_name(code)), names[code]);
    }
    for (const int outside : {256, 1000, -1})
        EXPECT_EQ(text(keyboard.get_key_name(outside)), "KeyNone");
}

TEST_F(KeyboardDevice, KeysGoDownRepeatWhileHeldAndGoUp)
{
    keyboard.on_key_down(65);
    keyboard.on_key_down(65);
    keyboard.on_key_down(65);
    keyboard.on_key_up(65);
    // 20 is in the table but has no special name. 300 lies beyond the table and still queues an
    // event, under the fallback name.
    keyboard.on_key_down(20);
    keyboard.on_key_down(300);

    EXPECT_EQ(take_events(), (Events{"Keyboard 1 A", "Keyboard 1 A", "Keyboard 1 A", "Keyboard 0 A",
                                     "Keyboard 1 Key#20", "Keyboard 1 KeyNone"}));
}

TEST_F(KeyboardDevice, EveryTypedUnitIsOneCharacterEvent)
{
    struct Case {
        std::u16string typed;
        Events events;
    };
    const Case cases[] = {
        {u"a", {"Keyboard 2 U+0061"}},
        {u"\u00e9", {"Keyboard 2 U+00E9"}},
        // Outside the basic plane: the surrogate pair, in order.
        {u"\U0001F600", {"Keyboard 2 U+D83D", "Keyboard 2 U+DE00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.events.front());
        for (const char16_t unit : c.typed)
            keyboard.on_char(unit);
        EXPECT_EQ(take_events(), c.events);
    }
}

TEST_F(KeyboardDevice, ControlsAreTheTablesNamesExactly)
{
    const struct {
        const char* name;
        int kind;
    } cases[] = {{"Shift", 1}, {"Key#20", 1}, {"Z", 1}, {"shift", 0}, {"KeyNone", 0}, {"", 0}};
    // Kind 0 means there is no such control. Matching is case-sensitive, and KeyNone is not a
    // control although events can carry it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keyboard.get_control_kind(c.name), c.kind);
    }
}

TEST_F(KeyboardDevice, IsFoundAsTheKeyboard)
{
    EXPECT_EQ(Manager::find_hardware("Keyboard"), &keyboard);
    EXPECT_EQ(keyboard.get_type_atom(), Atom("Keyboard"));
}

} // namespace
} // namespace norv::input::hard::windows
