#pragma once
// One running copy of a program per user and data folder. The first process
// to claim a name (made from its window class and title) holds it until the
// claim ends; a later claim of the same name finds that holder, asks it to
// bring its windows to the front and reports that another instance runs.

#include <memory>
#include <string>

namespace norv::platform {

class InstanceClaim {
public:
    InstanceClaim(const std::string& window_class, const std::string& title);
    ~InstanceClaim();
    InstanceClaim(const InstanceClaim&) = delete;
    InstanceClaim& operator=(const InstanceClaim&) = delete;

    // False when another process held the name; it has been asked to raise
    // its windows. When the system cannot tell (no sockets), the claim holds.
    bool is_first() const { return listener_ != nullptr || !other_found_; }

private:
    class Listener;

    std::unique_ptr<Listener> listener_;
    bool other_found_ = false;
};

} // namespace norv::platform
