#pragma once
// Per kind of device (graphics, sound, input), the process-wide lists of the
// devices present and of the objects that keep data per device. Both lists
// exist from the kind's Creator to its destruction, keep insertion order and
// own nothing they point to. Main thread only.

#include <algorithm>
#include <list>

#include "norv/core/basic_string.h"
#include "norv/core/gluck.h"

namespace norv {

// Each device kind names itself for the texts of failures, e.g.
//   template <> struct HardwareKind<lib3d::hard::Hardware> {
//       static constexpr const char* name = "norv::lib3d::hard::Hardware"; };
template <class T>
struct HardwareKind;

template <class T>
class HardwareManager {
public:
    // An object that keeps data per device: offered each device as it comes,
    // asked to drop its data for a device as it goes.
    class Dependent {
    public:
        virtual ~Dependent() = default;
        virtual void add_hardware(T* hardware) = 0;
        virtual void remove_hardware(T* hardware) = 0;
    };

    class Creator {
    public:
        Creator();
        ~Creator();
        Creator(const Creator&) = delete;
        Creator& operator=(const Creator&) = delete;
    };

    // Appends the device, then offers it to every dependent in order.
    static void add_hardware(T* hardware);
    // Withdraws the device from every dependent in order, then forgets every
    // occurrence of it.
    static void remove_hardware(T* hardware);
    // A present device whose objects went with it and that works again (its
    // device was made anew): every dependent in order drops its data for the
    // device and is offered it again. The device keeps its place.
    static void renew_hardware(T* hardware);
    // Offers every present device to the object, then appends it.
    static void add_dependent(Dependent* dependent);
    // Withdraws every present device from the object, then forgets every
    // occurrence of it.
    static void remove_dependent(Dependent* dependent);

    // Empty while the kind's creator does not exist.
    static const std::list<T*>& get_hardwares();
    // The device added last, or null when there is none.
    static T* get_last_hardware();

private:
    static String qualified(const char* function);
    static void require_lists(const char* function);

    static inline std::list<T*>* hardwares_ = nullptr;
    static inline std::list<Dependent*>* dependents_ = nullptr;
};

template <class T>
String HardwareManager<T>::qualified(const char* function)
{
    return String("norv::HardwareManager<class ") + HardwareKind<T>::name + ">::" + function;
}

template <class T>
void HardwareManager<T>::require_lists(const char* function)
{
    if (hardwares_ == nullptr)
        throw Gluck(qualified(function), "hardwares do not exist");
}

template <class T>
HardwareManager<T>::Creator::Creator()
{
    if (hardwares_ != nullptr || dependents_ != nullptr)
        throw Gluck(qualified("Creator::Creator"), "hardwares already exist");
    hardwares_ = new std::list<T*>;
    dependents_ = new std::list<Dependent*>;
}

template <class T>
HardwareManager<T>::Creator::~Creator()
{
    delete hardwares_;
    delete dependents_;
    hardwares_ = nullptr;
    dependents_ = nullptr;
}

template <class T>
void HardwareManager<T>::add_hardware(T* hardware)
{
    require_lists("add_hardware");
    hardwares_->push_back(hardware);
    for (Dependent* dependent : *dependents_)
        dependent->add_hardware(hardware);
}

template <class T>
void HardwareManager<T>::remove_hardware(T* hardware)
{
    // Without the lists no dependent can hold data for it.
    if (hardwares_ == nullptr)
        return;
    for (Dependent* dependent : *dependents_)
        dependent->remove_hardware(hardware);
    hardwares_->remove(hardware);
}

template <class T>
void HardwareManager<T>::renew_hardware(T* hardware)
{
    if (hardwares_ == nullptr || std::find(hardwares_->begin(), hardwares_->end(), hardware) == hardwares_->end())
        return;
    for (Dependent* dependent : *dependents_) {
        dependent->remove_hardware(hardware);
        dependent->add_hardware(hardware);
    }
}

template <class T>
void HardwareManager<T>::add_dependent(Dependent* dependent)
{
    require_lists("add_dependent");
    for (T* hardware : *hardwares_)
        dependent->add_hardware(hardware);
    dependents_->push_back(dependent);
}

template <class T>
void HardwareManager<T>::remove_dependent(Dependent* dependent)
{
    if (dependents_ == nullptr)
        return;
    for (T* hardware : *hardwares_)
        dependent->remove_hardware(hardware);
    dependents_->remove(dependent);
}

template <class T>
const std::list<T*>& HardwareManager<T>::get_hardwares()
{
    static const std::list<T*> none;
    return hardwares_ != nullptr ? *hardwares_ : none;
}

template <class T>
T* HardwareManager<T>::get_last_hardware()
{
    return hardwares_ != nullptr && !hardwares_->empty() ? hardwares_->back() : nullptr;
}

} // namespace norv
