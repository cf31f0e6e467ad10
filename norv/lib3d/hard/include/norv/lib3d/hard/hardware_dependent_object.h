#pragma once
// An object that keeps one piece of data per live device of a kind: its
// manager offers it every device that comes and withdraws every device that
// goes. A derived class makes its data in add_hardware (through add_data)
// and calls M::add_dependent(this) at the end of its own constructor, once
// add_hardware can run. Main thread only.

#include <memory>
#include <utility>
#include <vector>

#include "norv/core/basic_string.h"
#include "norv/core/gluck.h"

namespace norv {

// Each kind of per-device data names itself for the texts of failures, e.g.
//   template <> struct HardwareDataKind<lib3d::hard::VertexBuffer> {
//       static constexpr const char* name = "class norv::lib3d::hard::VertexBuffer"; };
template <class T>
struct HardwareDataKind;

// M is the manager of the device kind: it provides Dependent, Device, name,
// add_dependent and remove_dependent.
template <class M, class T>
class HardwareDependentObject : public M::Dependent {
public:
    using Device = typename M::Device;

    struct Pair {
        Device* hardware;
        std::unique_ptr<T> data;
    };

    HardwareDependentObject(const HardwareDependentObject&) = delete;
    HardwareDependentObject& operator=(const HardwareDependentObject&) = delete;
    // Leaves the manager, if the derived class has not yet, so no device
    // ever reaches a dead object; then the data goes.
    ~HardwareDependentObject() override { M::remove_dependent(this); }

    // Frees the data of every pair of that device; the others keep their order.
    void remove_hardware(Device* hardware) override;

    // The data of the first pair of that device; norv::Gluck "Data not found"
    // when there is none.
    T* find_data(const Device* hardware) const;

    // In the order the devices were added.
    const std::vector<Pair>& get_pairs() const { return pairs_; }

protected:
    HardwareDependentObject() = default;

    void add_data(Device* hardware, std::unique_ptr<T> data) { pairs_.push_back({hardware, std::move(data)}); }
    // For a derived class that makes a device's data later than its pair.
    std::vector<Pair>& get_mutable_pairs() { return pairs_; }

private:
    std::vector<Pair> pairs_;
};

template <class M, class T>
void HardwareDependentObject<M, T>::remove_hardware(Device* hardware)
{
    std::erase_if(pairs_, [hardware](const Pair& pair) { return pair.hardware == hardware; });
}

template <class M, class T>
T* HardwareDependentObject<M, T>::find_data(const Device* hardware) const
{
    for (const Pair& pair : pairs_) {
        if (pair.hardware == hardware)
            return pair.data.get();
    }
    throw Gluck(String("norv::HardwareDependentObject<") + M::name + "," + HardwareDataKind<T>::name +
                    ">::find_data",
                "Data not found");
}

} // namespace norv
