#include "norv/animate/soul.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "norv/core/gluck.h"

namespace norv::animate {

namespace {

// A list being walked is walked by index and never shrinks under the walk:
// removals null their entries, which the outermost walk compacts at its end.
struct WalkedList {
    std::vector<Soul*> souls;
    bool walking = false;

    void remove(Soul* soul)
    {
        if (walking)
            std::replace(souls.begin(), souls.end(), soul, static_cast<Soul*>(nullptr));
        else
            std::erase(souls, soul);
    }
};

class Walk {
public:
    explicit Walk(WalkedList& list) : list_(list), nested_(std::exchange(list.walking, true)) {}
    ~Walk()
    {
        if (nested_)
            return;
        list_.walking = false;
        std::erase(list_.souls, nullptr);
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

private:
    WalkedList& list_;
    bool nested_;
};

struct Registry {
    WalkedList live;      // registration order; not owned
    WalkedList doomed;    // request order; owned, each soul at most once
};

Registry* registry = nullptr;

Registry& require_registry(const char* where)
{
    if (registry == nullptr)
        throw Gluck(where, "Souls not created");
    return *registry;
}

// Souls queued by a dying soul's destructor are deleted in the same walk.
void delete_queued(Registry& r)
{
    const Walk walk(r.doomed);
    for (std::size_t i = 0; i < r.doomed.souls.size(); ++i)
        delete std::exchange(r.doomed.souls[i], nullptr);
}

} // namespace

Soul::Creator::Creator()
{
    if (registry != nullptr)
        throw Gluck("norv::animate::Soul::Creator::Creator", "Souls already created");
    registry = new Registry;
}

Soul::Creator::~Creator()
{
    delete_queued(*registry);
    delete registry;
    registry = nullptr;
}

Soul::Soul()
{
    enter();
}

Soul::Soul(const Soul&)
{
    enter();
}

Soul::~Soul()
{
    if (registry == nullptr)
        return;
    if (registered_)
        registry->live.remove(this);
    registry->doomed.remove(this);
}

void Soul::enter()
{
    require_registry("norv::animate::Soul::Soul").live.souls.push_back(this);
    registered_ = true;
}

void Soul::set_active(bool active)
{
    if (active == registered_)
        return;
    if (active)
        require_registry("norv::animate::Soul::set_active").live.souls.push_back(this);
    else if (registry != nullptr)
        registry->live.remove(this);
    registered_ = active;
}

void Soul::delete_later(Soul* soul)
{
    Registry& r = require_registry("norv::animate::Soul::delete_later");
    if (soul != nullptr && std::find(r.doomed.souls.begin(), r.doomed.souls.end(), soul) == r.doomed.souls.end())
        r.doomed.souls.push_back(soul);
}

void Soul::update_all(double dt)
{
    Registry& r = require_registry("norv::animate::Soul::update_all");
    {
        const Walk walk(r.live);
        // The successor is taken only after life() returns.
        for (std::size_t i = 0; i < r.live.souls.size(); ++i) {
            if (Soul* soul = r.live.souls[i])
                soul->life(dt);
        }
    }
    delete_queued(r);
}

} // namespace norv::animate
