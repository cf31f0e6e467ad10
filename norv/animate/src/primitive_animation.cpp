#include "norv/animate/primitive_animation.h"

#include <type_traits>

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/xml/stream_resource.h"

namespace norv::animate {

template <class T>
bool PrimitiveAnimation<T>::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& text)
{
    if (name == "Target") {
        target_.set_path(text);
        return true;
    }
    if (name == "Param")
        return converter::convert(text, &param_);
    return false;
}

template <class T>
bool PrimitiveAnimation<T>::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name == "Envelope") {
        use_second_ = false;
        return parser.ParseObject(envelope_);
    }
    if (name == "EnvelopeTCB") {
        use_second_ = true;
        return parser.ParseObject(second_);
    }
    return false;
}

template <class T>
void PrimitiveAnimation<T>::set_time(double t)
{
    animate::Object* target = target_.get();
    if (target == nullptr)
        return;
    const T value = use_second_ ? T(second_.get_value(t)) : T(envelope_.get_value(t));
    // Finite keys can still overflow the float curves (a steep segment
    // extended, or offset by many periods). The target keeps its last value
    // rather than take one that every matrix and sum made from it would carry.
    if constexpr (std::is_same_v<T, double> || std::is_same_v<T, math::Vector3<float>>) {
        if (!is_finite(value))
            return;
    }
    target->change_attribute(param_, value);
}

template <class T>
double PrimitiveAnimation<T>::get_length() const
{
    return use_second_ ? second_.get_last_time() : envelope_.get_last_time();
}

template class PrimitiveAnimation<double>;
template class PrimitiveAnimation<math::Vector3<float>>;
template class PrimitiveAnimation<WString>;
template class PrimitiveAnimation<FilesystemString>;

} // namespace norv::animate
