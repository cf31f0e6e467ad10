#include "norv/animate/soul.h"

#include "norv/core/gluck.h"
#include "slot_list.h"

namespace norv::animate {

struct SoulRegistry {
    SlotList<Soul, &Soul::live_slot_> live;      // registration order; not owned
    SlotList<Soul, &Soul::doomed_slot_> doomed;  // request order; owned
};

namespace {

SoulRegistry* registry = nullptr;

SoulRegistry& require_registry(const char* where)
{
    if (registry == nullptr)
        throw Gluck(where, "Souls not created");
    return *registry;
}

// Removals during a walk leave holes, squeezed out when the outermost walk
// ends; a walk sees the souls added during it.
template <class List>
class Walk {
public:
    explicit Walk(List& list) : list_(list), nested_(list.start_walk()) {}
    ~Walk()
    {
        if (!nested_)
            list_.end_walk();
    }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;

private:
    List& list_;
    bool nested_;
};

// Souls queued by a dying soul's destructor are deleted in the same walk.
// Each soul's destructor takes it out of the queue.
void delete_queued(SoulRegistry& r)
{
    const Walk walk(r.doomed);
    for (std::size_t i = 0; i < r.doomed.size(); ++i)
        delete r.doomed[i];
}

} // namespace

Soul::Creator::Creator()
{
    if (registry != nullptr)
        throw Gluck("norv::animate::Soul::Creator::Creator", "Souls already created");
    registry = new SoulRegistry;
}

Soul::Creator::~Creator()
{
    delete_queued(*registry);
    // Souls that outlive the registry must not point into a later one.
    registry->live.clear();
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
    if (registry->live.holds(this))
        registry->live.remove(this);
    if (registry->doomed.holds(this))
        registry->doomed.remove(this);
}

void Soul::enter()
{
    require_registry("norv::animate::Soul::Soul").live.push_back(this);
}

void Soul::set_active(bool active)
{
    if (active) {
        SoulRegistry& r = require_registry("norv::animate::Soul::set_active");
        if (!r.live.holds(this))
            r.live.push_back(this);
    } else if (registry != nullptr && registry->live.holds(this)) {
        registry->live.remove(this);
    }
}

void Soul::delete_later(Soul* soul)
{
    SoulRegistry& r = require_registry("norv::animate::Soul::delete_later");
    if (soul != nullptr && !r.doomed.holds(soul))
        r.doomed.push_back(soul);
}

void Soul::update_all(double dt)
{
    SoulRegistry& r = require_registry("norv::animate::Soul::update_all");
    {
        const Walk walk(r.live);
        // The successor is taken only after life() returns.
        for (std::size_t i = 0; i < r.live.size(); ++i) {
            if (Soul* soul = r.live[i])
                soul->life(dt);
        }
    }
    delete_queued(r);
}

} // namespace norv::animate
