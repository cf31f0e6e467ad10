#pragma once
// What both envelope families share: the behaviours before the first and
// after the last key ("PreBehave", "PostBehave"), the key list ("Keys"), and
// where a time lands once the behaviours have acted. Keys are used in file
// order, which must be ascending in time; nothing sorts or checks them.

#include <cstddef>
#include <vector>

#include "norv/animate/behave.h"
#include "norv/animate/key.h"
#include "norv/xml/object.h"

namespace norv::animate {

template <class K>
class EnvelopeBase : public xml::ObjectANSI {
public:
    // "PreBehave", "PostBehave": exact behaviour words.
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& text) override;
    // "Keys".
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;

    const std::vector<K>& get_keys() const { return keys_.get_keys(); }
    // The time of the last key listed; 0 without keys.
    float get_last_time() const;

protected:
    struct Placement {
        enum class Kind {
            none,   // there are no keys: the zero value
            inside, // evaluate the segment starting at key, at time
            hold,   // the value of key
            extend, // a straight line through the end key, at time
        };
        Kind kind;
        std::size_t key;
        float time;
        // Whole periods that OFFSET adds the rise of the keys for.
        float periods;
    };

    // The time is taken as a float; one key holds for every time. An inside
    // time is clamped into the keys' range and its segment is at most the
    // last one, so no rounding reads past the keys. last_inside: whether the
    // last key's own time is still inside.
    Placement place(double t, bool last_inside) const;

    // The value plus periods times the rise from the first to the last key.
    template <class T>
    T add_periods(const T& value, float periods) const
    {
        if (periods == 0.0f)
            return value;
        const std::vector<K>& keys = get_keys();
        return value + (keys.back().value - keys.front().value) * periods;
    }

private:
    Placement inside(float t, float periods) const;

    Behave pre_behave_ = Behave::constant;
    Behave post_behave_ = Behave::constant;
    Keys<K> keys_;
};

extern template class EnvelopeBase<Key<float>>;
extern template class EnvelopeBase<Key<math::Vector3<float>>>;
extern template class EnvelopeBase<Key<WString>>;
extern template class EnvelopeBase<Key<FilesystemString>>;
extern template class EnvelopeBase<KeyTCB<float>>;
extern template class EnvelopeBase<KeyTCB<math::Vector3<float>>>;

} // namespace norv::animate
