#pragma once
// A value the HUD shows: setting a different value tells the bound display,
// through an optional converter.

#include <functional>
#include <utility>

template <class T>
class BoundValue {
public:
    using Setter = std::function<void(T)>;
    using Converter = std::function<void(T, T&)>;

    void Bind(Setter setter)
    {
        setter_ = std::move(setter);
        bound_ = static_cast<bool>(setter_);
    }
    void SetConverter(Converter converter)
    {
        converter_ = std::move(converter);
        has_converter_ = static_cast<bool>(converter_);
    }
    // Notifies only when the value changes.
    void Set(T value)
    {
        if (value == value_)
            return;
        value_ = value;
        Notify();
    }
    // Nothing while unbound.
    void Notify() const
    {
        if (!bound_)
            return;
        if (has_converter_) {
            T out{};
            converter_(value_, out);
            setter_(out);
        } else {
            setter_(value_);
        }
    }
    T Get() const { return value_; }
    bool IsBound() const { return bound_; }

private:
    Setter setter_;
    Converter converter_;
    bool has_converter_ = false;
    bool bound_ = false;
    T value_{};
};
