#pragma once
// Localised texts by key "group/section/key". The engine holds no texts: it
// asks the current provider (the game's text service), which it tracks, so a
// provider that dies simply stops answering. Main thread only.

#include "norv/core/atom.h"
#include "norv/core/basic_string.h"
#include "norv/core/trackable.h"

namespace norv::strings {

class Provider : public Trackable {
public:
    // The reference stays valid while the provider lives.
    virtual const WString& text(const Atom& group, const Atom& section, const Atom& key) const = 0;
};

// Makes the slot for the current provider; only the creator that made the
// slot deletes it.
class Creator {
public:
    Creator();
    ~Creator();
    Creator(const Creator&) = delete;
    Creator& operator=(const Creator&) = delete;

private:
    bool made_slot_ = false;
};

// Aims the slot at the provider, replacing any earlier one; nothing while no
// creator exists.
void set_provider(Provider* provider);

// Missing leading parts are "default": "c" is (default, default, c), "b/c" is
// (default, b, c), and everything before the last two slashes is the group, so
// "x/a/b/c" is (x/a, b, c).
struct Key {
    explicit Key(const String& text);

    Atom group;
    Atom section;
    Atom key;
};

// The provider's text for the key, or "--- Not Found ---" without a provider.
const WString& get(const String& text);

} // namespace norv::strings
