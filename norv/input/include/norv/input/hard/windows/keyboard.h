#pragma once
// The keyboard device "Keyboard": names Windows virtual-key codes, queues key
// and character events and answers whether a named key is down.

#include <vector>

#include "norv/core/basic_string.h"
#include "norv/input/hard/hardware.h"

namespace norv::input::hard::windows {

class Keyboard final : public Hardware {
public:
    struct Key {
        int code;
        String name;
    };

    Keyboard();
    ~Keyboard() override;
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    String get_name() const override;
    Atom get_type_atom() const override;
    // 1 while the named key is down.
    double get_value(const String& control) const override;
    int get_control_kind(const String& control) const override;

    // A held key's repeats are further key-downs.
    void on_key_down(int code);
    void on_key_up(int code);
    void on_char(char16_t unit);

    // The key table, searched from the front: the named keys, then "Key#<code>"
    // for every other code from 0 to 255 in increasing order.
    const std::vector<Key>& get_keys() const { return keys_; }
    // "KeyNone" for a code outside the table.
    const String& get_key_name(int code) const;

private:
    const Key* find_key(const String& name) const;

    std::vector<Key> keys_;
    String name_;
    String default_name_;
};

} // namespace norv::input::hard::windows
