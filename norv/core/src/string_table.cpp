/*
 * Finds texts by a slash-separated key through one process-wide provider. A Creator makes the
 * slot, set_provider fills it, and get splits the key and asks the provider. The slot is a
 * tracking pointer, so it empties itself when the provider is destroyed, and get then returns the
 * not-found text.
 */
#include "norv/core/string_table.h"

#include <string_view>

namespace norv::strings {

namespace {

TrackingPointer* provider_slot = nullptr;

const Atom& default_name()
{
    static const Atom name("default");
    return name;
}

const WString& not_found()
{
    static const WString text(u"--- Not Found ---");
    return text;
}

Atom to_atom(std::string_view part)
{
    return Atom(part.data(), part.data() + part.size());
}

} // namespace

Creator::Creator()
{
    if (provider_slot == nullptr) {
        // A Creator that finds a slot leaves it alone; made_slot_ marks the one that has to delete
        // it.
        provider_slot = new TrackingPointer;
        made_slot_ = true;
    }
}

Creator::~Creator()
{
    if (made_slot_) {
        delete provider_slot;
        provider_slot = nullptr;
    }
}

void set_provider(Provider* provider)
{
    // Without a slot the provider is ignored.
    if (provider_slot != nullptr)
        provider_slot->assign(provider);
}

// Parts are taken from the end, and missing ones keep the default name: "c" is only a key, "b/c"
// adds a section, and "a/b/c/d" gives key d, section c and group "a/b".
Key::Key(const String& text) : group(default_name()), section(default_name())
{
    const std::string_view whole(text.data(), text.size());
    const std::size_t last = whole.rfind('/');
    if (last == std::string_view::npos) {
        key = to_atom(whole);
        return;
    }
    key = to_atom(whole.substr(last + 1));
    const std::string_view before = whole.substr(0, last);
    const std::size_t second = before.rfind('/');
    if (second == std::string_view::npos) {
        section = to_atom(before);
        return;
    }
    section = to_atom(before.substr(second + 1));
    group = to_atom(before.substr(0, second));
}

const WString& get(const String& text)
{
    const auto* provider = provider_slot != nullptr ? static_cast<Provider*>(provider_slot->get()) : nullptr;
    if (provider == nullptr)
        return not_found();
    const Key key(text);
    return provider->text(key.group, key.section, key.key);
}

} // namespace norv::strings
