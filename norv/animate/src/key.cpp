/*
 * Reads animation keys from XML into a list that copies may share. Keys::OnNode appends one key
 * for each "Key" element and passes the parser a KeyLoader bound to it. The loader's OnAttribute
 * takes "Time" and "Value" itself and leaves other names to the read_shape overload for the key's
 * type. A false from any step, for an unknown name or an unreadable number, is passed back up.
 */
#include "norv/animate/key.h"

#include <type_traits>

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/xml/stream_resource.h"

namespace norv::animate {

namespace {

// Attribute names are ASCII in both kinds of text.
template <class C>
bool is(const BasicString<C>& name, const char* ascii)
{
    // The end test comes before the dereference, so a short name is never read past its end.
    // Against "Time", "Tim" fails inside the loop, while "Times" passes it and fails the last
    // test.
    const C* p = name.begin();
    for (; *ascii != '\0'; ++ascii, ++p) {
        if (p == name.end() || *p != static_cast<C>(*ascii))
            return false;
    }
    return p == name.end();
}

// Numbers must be finite; texts are taken as they are.
template <class C, class T>
bool read_value(const BasicString<C>& text, T* target)
{
    if constexpr (std::is_same_v<T, WString> || std::is_same_v<T, FilesystemString>)
        return converter::convert(text, target);
    else
        return read_finite(text, target);
}

template <class C, class T>
bool read_shape(Key<T>& key, const BasicString<C>& name, const BasicString<C>& text)
{
    if (is(name, "Linear"))
        return read_value(text, &key.linear);
    if (is(name, "Quadratic"))
        return read_value(text, &key.quadratic);
    if (is(name, "Cubic"))
        return read_value(text, &key.cubic);
    return false;
}

template <class T>
bool read_shape(KeyTCB<T>& key, const String& name, const String& text)
{
    if (name == "Tension")
        return read_finite(text, &key.tension);
    if (name == "Continuity")
        return read_finite(text, &key.continuity);
    if (name == "Bias")
        return read_finite(text, &key.bias);
    return false;
}

} // namespace

template <class K>
bool KeyLoader<K>::OnAttribute(xml::StreamResourceImpl&, const Text& name, const Text& text)
{
    if (is(name, "Time"))
        return read_finite(text, &key_.time);
    if (is(name, "Value"))
        return read_value(text, &key_.value);
    return read_shape(key_, name, text);
}

template <class K>
const typename Keys<K>::List Keys<K>::empty_list;

template <class K>
bool Keys<K>::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name != "Key")
        return false;
    // A list shared with copies is copied before it grows.
    if (list_ == nullptr || list_.use_count() > 1)
        list_ = std::make_shared<List>(list());
    K& key = list_->keys.emplace_back();
    KeyLoader<K> loader(key);
    if (!parser.ParseObject(loader))
        return false;
    // The time is known only after the attributes are parsed. Pushing it here keeps times and keys
    // at matching indexes.
    list_->times.push_back(key.time);
    return true;
}

// The member definitions live in this source file, so a further key type needs its own line here
// to link.
template class Keys<Key<float>>;
template class Keys<Key<math::Vector3<float>>>;
template class Keys<Key<WString>>;
template class Keys<Key<FilesystemString>>;
template class Keys<KeyTCB<float>>;
template class Keys<KeyTCB<math::Vector3<float>>>;

} // namespace norv::animate
