/*
 * Loads the behaviours and keys shared by the envelopes and turns a time into a placement. place()
 * first decides whether the time is before, within or after the keys, lets the matching behaviour
 * fold it back, hold it or extend it, and inside() then picks the segment. The derived envelopes
 * compute the value from that.
 */
#include "norv/animate/envelope_base.h"

#include <algorithm>

#include "norv/xml/stream_resource.h"
#include "saturate.h"

namespace norv::animate {

namespace {

// An unknown word is refused and leaves the behaviour as it was.
bool read_behave(const String& text, Behave* target)
{
    const auto* row = lookup_word(behave_names, text.begin(), text.end());
    if (row == nullptr)
        return false;
    *target = row->value;
    return true;
}

} // namespace

template <class K>
bool EnvelopeBase<K>::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& text)
{
    if (name == "PreBehave")
        return read_behave(text, &pre_behave_);
    if (name == "PostBehave")
        return read_behave(text, &post_behave_);
    return false;
}

template <class K>
bool EnvelopeBase<K>::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    return name == "Keys" && parser.ParseObject(keys_);
}

template <class K>
float EnvelopeBase<K>::get_last_time() const
{
    const std::vector<float>& times = keys_.get_times();
    return times.empty() ? 0.0f : times.back();
}

template <class K>
auto EnvelopeBase<K>::place(double time, bool last_inside) const -> Placement
{
    const std::vector<float>& times = keys_.get_times();
    const float t = saturate_to_float(time);
    // The code below needs two keys, because a segment index i is used together with key i + 1.
    if (times.size() < 2)
        return {times.empty() ? Placement::Kind::none : Placement::Kind::hold, 0, t, 0.0f};
    const float first = times.front();
    const float last = times.back();
    Behave behave;
    std::size_t end;
    // From here end is the key whose value is held or whose slope is followed: the first key
    // before the range, the last one after it.
    if (t < first) {
        behave = pre_behave_;
        end = 0;
    } else if (t > last || (t == last && !last_inside)) {
        behave = post_behave_;
        end = times.size() - 1;
    } else {
        return inside(t, 0.0f);
    }

    switch (behave) {
    case Behave::constant:
        break;
    case Behave::linear:
        return {Placement::Kind::extend, end, t, 0.0f};
    case Behave::repeat:
        // With keys from 1 to 5, time 6 is one period too far and becomes 2; time 0 becomes 4.
        return inside(wrap_time(t, first, last).time, 0.0f);
    case Behave::oscillate: {
        // For keys from 1 to 5, time 6 wraps to 2 in period 1 and is mirrored to 1 + 5 - 2 = 4.
        // The test against 0 also catches negative odd periods, whose remainder is -1.
        const WrappedTime wrapped = wrap_time(t, first, last);
        // Odd periods run backwards: the mirror image inside the range.
        return inside(wrapped.periods % 2 != 0 ? first + last - wrapped.time : wrapped.time, 0.0f);
    }
    case Behave::offset: {
        const WrappedTime wrapped = wrap_time(t, first, last);
        // The count is negative before the first key, so the rise is subtracted there.
        return inside(wrapped.time, static_cast<float>(wrapped.periods));
    }
    }
    return {Placement::Kind::hold, end, t, 0.0f};
}

template <class K>
auto EnvelopeBase<K>::inside(float t, float periods) const -> Placement
{
    const std::vector<float>& times = keys_.get_times();
    const float time = std::min(std::max(t, times.front()), times.back());
    // The first segment that ends at or after the time (a key's own time
    // belongs to the segment that ends there): with ascending keys, the
    // number of inner keys before the time. Counted without branches, as
    // times rarely follow a pattern.
    std::size_t i = 0;
    // Skipping the first and last key keeps i at most size - 2. For times 0, 1, 2, 3 a time of 1.5
    // gives segment 1, a time of 1 gives 0 and a time of 3 gives 2.
    for (std::size_t j = 1; j + 1 < times.size(); ++j)
        i += times[j] < time ? 1 : 0;
    return {Placement::Kind::inside, i, time, periods};
}

// The member bodies are visible only in this source, so a new key type needs its own instantiation
// here.
template class EnvelopeBase<Key<float>>;
template class EnvelopeBase<Key<math::Vector3<float>>>;
template class EnvelopeBase<Key<WString>>;
template class EnvelopeBase<Key<FilesystemString>>;
template class EnvelopeBase<KeyTCB<float>>;
template class EnvelopeBase<KeyTCB<math::Vector3<float>>>;

} // namespace norv::animate
