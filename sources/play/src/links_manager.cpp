/*
 * Keeps the links between shapes in three views that must agree: links_ with the link objects,
 * by_ends_ to find them by their pair of shapes, and neighbours_ with the shapes joined to each
 * shape. Link, Unlink and Transfer change the views together and count each change in changes_.
 * Update compares that count with the one it last placed links at, to choose between a full pass
 * and a check of moved ends. Start must run before the first Link, since it supplies the world and
 * the layer.
 */
#include "quobble/play/links_manager.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "norv/core/gluck.h"
#include "quobble/play/level.h"
#include "quobble/play/link.h"
#include "quobble/play/shape.h"

namespace {

LinksManager* current = nullptr;

LevelEvents* Events()
{
    Level* level = Level::Current();
    return level != nullptr ? &level->GetEvents() : nullptr;
}

} // namespace

LinksManager::LinksManager()
{
    current = this;
}

LinksManager::~LinksManager()
{
    // Each link leaves the list as it dies.
    while (!links_.empty())
        delete links_.back();
    neighbours_.clear();
    // A newer manager may have taken the place already, and it keeps it.
    if (current == this)
        current = nullptr;
}

LinksManager* LinksManager::Current()
{
    return current;
}

void LinksManager::Start(physics::World* world, norv::lib3d::node::Node* root)
{
    world_ = world;
    const norv::Atom name("LinksLayer");
    // The root itself may be the layer; otherwise the first direct child of that name is taken,
    // and deeper nodes are not searched.
    layer_ = root->get_name() == name ? root : nullptr;
    for (norv::lib3d::node::Node* child : root->get_children()) {
        if (layer_ == nullptr && child->get_name() == name)
            layer_ = child;
    }
    if (layer_ == nullptr)
        throw norv::Gluck("LinksManager::Start", "Node \"LinksLayer\" not found");
}

void LinksManager::Link(Shape* a, Shape* b)
{
    auto* link = new ::Link(a, b, world_, layer_);
    link->manager_ = this;
    link->place_ = links_.insert(links_.end(), link);
    // A running number that orders links by age within a pair.
    link->made_ = links_made_++;
    Index(link);
    // A pair already recorded one way is recorded the other way too, so the second call is needed
    // only for a new pair.
    if (Record(a, b))
        Record(b, a);
    // Sent last, so a listener already finds the two shapes linked.
    if (LevelEvents* events = Events())
        events->OnLinked(*a, *b);
}

bool LinksManager::AreLinked(Shape* a, Shape* b) const
{
    // Both directions are always recorded, so one side tells.
    const auto entry = neighbours_.find(a);
    return entry != neighbours_.end() && entry->second.members.contains(b);
}

void LinksManager::Unlink(Shape* a, Shape* b)
{
    if (::Link* link = FirstBetween(a, b)) {
        // Taken out of the lists first, which also clears manager_, so the delete below does not
        // drop the link again. The event comes in between, while the link can still name its ends.
        Drop(link);
        if (LevelEvents* events = Events())
            events->OnUnlinked(*link->GetFirst(), *link->GetSecond());
        link->Die();
        delete link;
    }
    Forget(a, b);
}

void LinksManager::RemoveShape(Shape* shape)
{
    // Looked up afresh each round: Unlink removes at least the front neighbour, and Forget erases
    // the entry with the last one, which ends the loop.
    for (auto entry = neighbours_.find(shape); entry != neighbours_.end(); entry = neighbours_.find(shape))
        Unlink(shape, entry->second.in_order.front());
}

void LinksManager::Transfer(Shape* old_shape, Shape* new_shape)
{
    // A copy: the walk rewrites the lists.
    const std::list<Shape*> neighbours = GetNeighbours(old_shape);
    for (Shape* neighbour : neighbours) {
        if (::Link* link = FirstBetween(old_shape, neighbour)) {
            // Must come before Rebind, since the index key is computed from the link's current
            // ends.
            Unindex(link);
            if (link->GetFirst() == old_shape)
                link->Rebind(new_shape, neighbour);
            else
                link->Rebind(neighbour, new_shape);
            Index(link);
        }
        Forget(old_shape, neighbour);
        // The new shape goes to the end of the neighbour's list, not to the old one's place; a
        // shape already there is not added again.
        Record(neighbour, new_shape);
        Record(new_shape, neighbour);
    }
}

// The list is the live one, so a caller that links or unlinks while walking it needs a copy.
const std::list<Shape*>& LinksManager::GetNeighbours(Shape* shape) const
{
    const auto found = neighbours_.find(shape);
    return found != neighbours_.end() ? found->second.in_order : no_neighbours_;
}

void LinksManager::Update()
{
    // After a change every link is placed and end_places_ is rebuilt. Its plain pointers to shapes
    // and links are therefore never used once a link has been dropped or rebound.
    if (placed_at_changes_ != changes_) {
        for (::Link* link : links_)
            link->Update();
        end_places_.clear();
        for (::Link* link : links_) {
            end_places_[link->GetFirst()].links.push_back(link);
            end_places_[link->GetSecond()].links.push_back(link);
        }
        for (auto& [shape, place] : end_places_)
            place.at = ::Link::EndPoint(*shape);
        placed_at_changes_ = changes_;
        return;
    }
    // A link whose ends both stayed would keep its place anyway.
    for (auto& [shape, place] : end_places_) {
        const norv::math::Vector3<float> at = ::Link::EndPoint(*shape);
        // Each shape is compared once, however many links it has. A link with two moved ends is
        // updated twice, and its own check makes the second call cheap if nothing changed since.
        if (at == place.at)
            continue;
        place.at = at;
        for (::Link* link : place.links)
            link->Update();
    }
}

std::size_t LinksManager::EndsHash::operator()(const Ends& ends) const
{
    const auto low = reinterpret_cast<std::uintptr_t>(ends.low);
    const auto high = reinterpret_cast<std::uintptr_t>(ends.high);
    // Multiplying one side first keeps pairs apart that a plain xor would join: 0x10 with 0x20 and
    // 0x40 with 0x70 both give 0x30.
    return std::hash<std::uintptr_t>()(low * 0x9e3779b97f4a7c15u ^ high);
}

LinksManager::Ends LinksManager::EndsOf(Shape* a, Shape* b)
{
    // Sorted, so (a, b) and (b, a) share one key. std::less orders unrelated pointers reliably,
    // which a bare < does not promise.
    return std::less<Shape*>()(a, b) ? Ends{a, b} : Ends{b, a};
}

::Link* LinksManager::FirstBetween(Shape* a, Shape* b) const
{
    const auto entry = by_ends_.find(EndsOf(a, b));
    // The vector is never empty here, as Unindex erases an emptied entry; its front is the oldest
    // link.
    return entry != by_ends_.end() ? entry->second.front() : nullptr;
}

void LinksManager::Index(::Link* link)
{
    std::vector<::Link*>& between = by_ends_[EndsOf(link->GetFirst(), link->GetSecond())];
    const auto older = [](const ::Link* x, const ::Link* y) { return x->made_ < y->made_; };
    // Sorted by age rather than appended: a link numbered 3 that is transferred to a pair holding
    // number 5 goes in front of it.
    between.insert(std::upper_bound(between.begin(), between.end(), link, older), link);
    ++changes_;
}

void LinksManager::Unindex(::Link* link)
{
    const auto entry = by_ends_.find(EndsOf(link->GetFirst(), link->GetSecond()));
    if (entry == by_ends_.end())
        return;
    std::vector<::Link*>& between = entry->second;
    const auto at = std::find(between.begin(), between.end(), link);
    if (at != between.end())
        between.erase(at);
    if (between.empty())
        by_ends_.erase(entry);
}

// Only takes the link out of the lists; deleting it stays with the caller. Its ends must still be
// those it was indexed under.
void LinksManager::Drop(::Link* link)
{
    links_.erase(link->place_);
    Unindex(link);
    link->manager_ = nullptr;
    ++changes_;
}

void LinksManager::Forget(Shape* a, Shape* b)
{
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        const auto entry = neighbours_.find(from);
        if (entry == neighbours_.end())
            continue;
        Neighbours& neighbours = entry->second;
        if (neighbours.members.erase(to) != 0) {
            neighbours.in_order.erase(std::find(neighbours.in_order.begin(), neighbours.in_order.end(), to));
            ++changes_;
        }
        // No entry stays with an empty list; RemoveShape relies on this to stop.
        if (neighbours.in_order.empty())
            neighbours_.erase(entry);
    }
}

bool LinksManager::Record(Shape* a, Shape* b)
{
    Neighbours& neighbours = neighbours_[a];
    // The set answers whether b is known, and the list keeps the order; both change together or
    // not at all.
    if (!neighbours.members.insert(b).second)
        return false;
    neighbours.in_order.push_back(b);
    ++changes_;
    return true;
}
