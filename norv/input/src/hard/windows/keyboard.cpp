/*
 * Translates between key codes and names through one table built at construction and unchanged
 * afterwards. Window messages carry a code, which becomes a name in a queued event; queries carry
 * a name, which becomes a code whose state is asked from the platform. The device keeps no record
 * of which keys are down.
 */
#include "norv/input/hard/windows/keyboard.h"

#include <algorithm>
#include <array>

#include "norv/input/event.h"
#include "norv/input/manager.h"
#include "platform/input_state.h"

namespace norv::input::hard::windows {

namespace {

constexpr int code_count = 256;
// What a name no key has looks up.
constexpr int default_code = 0;

struct NamedKey {
    int code;
    const char* name;
};

constexpr NamedKey named_keys[] = {
    {27, "Esc"},      {13, "Enter"}, {37, "Left"},   {38, "Up"},    {39, "Right"},
    {40, "Down"},     {32, "Space"}, {46, "Delete"}, {8, "BackSpace"}, {16, "Shift"},
    {17, "Ctrl"},     {107, "Plus"}, {109, "Minus"}, {9, "Tab"},
};

// count codes from first, each named by one character counting up from `from`.
void append_run(std::vector<Keyboard::Key>& keys, int first, int count, char from)
{
    // With first and from both 'A', i = 2 appends code 67 named "C".
    for (int i = 0; i < count; ++i) {
        const char name[] = {static_cast<char>(from + i), '\0'};
        keys.push_back({first + i, name});
    }
}

std::vector<Keyboard::Key> build_key_table()
{
    std::vector<Keyboard::Key> keys;
    keys.reserve(code_count);
    for (const NamedKey& key : named_keys)
        keys.push_back({key.code, key.name});
    // Codes 112 to 123: i = 1 gives 112 as "F1", i = 12 gives 123 as "F12".
    for (int i = 1; i <= 12; ++i)
        keys.push_back({111 + i, String("F").append_int(i)});
    append_run(keys, '0', 10, '0');
    append_run(keys, 'A', 26, 'A');

    // Marks the codes named so far so that each code gets exactly one entry. The 62 above leave
    // 194 for the "Key#" names, starting with "Key#0". A named code must stay below code_count,
    // since it indexes this array.
    std::array<bool, code_count> named{};
    for (const Keyboard::Key& key : keys)
        named[static_cast<std::size_t>(key.code)] = true;
    for (int code = 0; code < code_count; ++code)
        if (!named[static_cast<std::size_t>(code)])
            keys.push_back({code, String("Key#").append_int(code)});
    return keys;
}

} // namespace

Keyboard::Keyboard() : keys_(build_key_table()), name_("Keyboard"), default_name_("KeyNone")
{
    // Registered last, when the table and names are already built.
    HardwareManager::add_hardware(this);
}

Keyboard::~Keyboard()
{
    HardwareManager::remove_hardware(this);
}

String Keyboard::get_name() const
{
    return name_;
}

Atom Keyboard::get_type_atom() const
{
    return keyboard_kind;
}

double Keyboard::get_value(const String& control) const
{
    const Key* key = find_key(control);
    return platform::async_key_down(key != nullptr ? key->code : default_code) ? 1.0 : 0.0;
}

int Keyboard::get_control_kind(const String& control) const
{
    return find_key(control) != nullptr ? 1 : 0;
}

void Keyboard::on_key_down(int code)
{
    // The value is 0 for press and release alike; the active flag, stored as the event's kind,
    // tells them apart.
    Manager::push_event(Event(name_, get_key_name(code), true, 0.0));
}

void Keyboard::on_key_up(int code)
{
    Manager::push_event(Event(name_, get_key_name(code), false, 0.0));
}

void Keyboard::on_char(char16_t unit)
{
    Manager::push_event(Event(name_, WString(&unit, &unit + 1), 0.0));
}

// The reference points into this object, so it must not outlive the keyboard.
const String& Keyboard::get_key_name(int code) const
{
    const auto key = std::find_if(keys_.begin(), keys_.end(), [code](const Key& k) { return k.code == code; });
    return key != keys_.end() ? key->name : default_name_;
}

const Keyboard::Key* Keyboard::find_key(const String& name) const
{
    const auto key = std::find_if(keys_.begin(), keys_.end(), [&name](const Key& k) { return k.name == name; });
    return key != keys_.end() ? &*key : nullptr;
}

} // namespace norv::input::hard::windows
