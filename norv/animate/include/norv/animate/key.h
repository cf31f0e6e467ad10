#pragma once
// The keys of envelopes and the "Keys" element that collects them. Keys are
// plain records, packed for evaluation; each "Key" element is read into its
// record by a KeyLoader. Key<WString> reads its attributes as UTF-16 text,
// every other key 8-bit text.

#include <memory>
#include <type_traits>
#include <vector>

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/math/vector3.h"
#include "norv/xml/object.h"

namespace norv::animate {

// A key of a polynomial envelope (numbers, vectors) or of a stepped one
// (strings, paths, whose coefficients are kept but unused).
template <class T>
struct Key {
    float time = 0.0f;
    T value{};
    T linear{};
    T quadratic{};
    T cubic{};
};

// A Kochanek-Bartels key.
template <class T>
struct KeyTCB {
    float time = 0.0f;
    T value{};
    double tension = 0.0;
    double continuity = 0.0;
    double bias = 0.0;
};

template <class K>
struct KeyText {
    using Type = String;
    using Loader = xml::ObjectANSI;
};
template <>
struct KeyText<Key<WString>> {
    using Type = WString;
    using Loader = xml::ObjectUnicode;
};

// Reads one "Key" element's attributes into a key: "Time", "Value", and
// "Linear", "Quadratic", "Cubic" for Key or "Tension", "Continuity", "Bias"
// for KeyTCB.
template <class K>
class KeyLoader : public KeyText<K>::Loader {
public:
    using Text = typename KeyText<K>::Type;

    explicit KeyLoader(K& key) : key_(key) {}

    bool OnAttribute(xml::StreamResourceImpl& parser, const Text& name, const Text& text) override;

private:
    K& key_;
};

// Every "Key" child appends a key, so several "Keys" elements make one list.
// Keys do not change once loaded, so copies share them until one of them
// loads more.
template <class K>
class Keys : public xml::ObjectANSI {
public:
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;

    // In file order.
    const std::vector<K>& get_keys() const { return list().keys; }
    // The keys' times once more, packed so that finding a time's segment
    // reads little memory.
    const std::vector<float>& get_times() const { return list().times; }

private:
    struct List {
        std::vector<K> keys;
        std::vector<float> times;
    };

    const List& list() const { return list_ != nullptr ? *list_ : empty_list; }

    static const List empty_list;

    // Null while empty.
    std::shared_ptr<List> list_;
};

extern template class Keys<Key<float>>;
extern template class Keys<Key<math::Vector3<float>>>;
extern template class Keys<Key<WString>>;
extern template class Keys<Key<FilesystemString>>;
extern template class Keys<KeyTCB<float>>;
extern template class Keys<KeyTCB<math::Vector3<float>>>;

} // namespace norv::animate
