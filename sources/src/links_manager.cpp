/*
 * Keeps the links between shapes in two forms that must agree: the owned Link objects in links_,
 * and neighbours_, which lists a shape's partners in both directions. Linking and unlinking change
 * both and tell the current level's events; transferring a shape rewrites both without telling
 * them. Start must run before the first Link, since new links are built with the world and layer
 * it stores. The most recently built manager is the one Current returns.
 */
#include "quobble/links_manager.h"

#include <algorithm>
#include <vector>

#include "norv/core/gluck.h"
#include "quobble/level.h"
#include "quobble/link.h"
#include "quobble/shape.h"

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
    // A manager built later may have taken the slot, and then it stays registered.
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
    // The root itself wins over its children, and only direct children are searched, the first
    // match being kept.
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
    links_.push_back(link);
    if (Record(a, b))
        Record(b, a);
    if (LevelEvents* events = Events())
        events->OnLinked(*a, *b);
}

bool LinksManager::AreLinked(Shape* a, Shape* b) const
{
    // Both directions are always recorded, so one list tells.
    const std::list<Shape*>& of_a = GetNeighbours(a);
    return std::find(of_a.begin(), of_a.end(), b) != of_a.end();
}

void LinksManager::Unlink(Shape* a, Shape* b)
{
    const auto found = std::find_if(links_.begin(), links_.end(), [a, b](const ::Link* link) {
        return (link->GetFirst() == a && link->GetSecond() == b) || (link->GetFirst() == b && link->GetSecond() == a);
    });
    if (found != links_.end()) {
        ::Link* link = *found;
        links_.erase(found);
        link->manager_ = nullptr;
        // The event goes out while the link still exists and before the neighbour lists drop the
        // pair, so a listener still sees the two as linked.
        if (LevelEvents* events = Events())
            events->OnUnlinked(*link->GetFirst(), *link->GetSecond());
        link->Die();
        delete link;
    }
    Forget(a, b);
}

void LinksManager::RemoveShape(Shape* shape)
{
    // Looked up afresh each round because Unlink may erase the entry; the loop ends since Forget
    // drops a list once it is empty.
    for (auto entry = neighbours_.find(shape); entry != neighbours_.end(); entry = neighbours_.find(shape))
        Unlink(shape, entry->second.front());
}

void LinksManager::Transfer(Shape* old_shape, Shape* new_shape)
{
    // A copy: the walk rewrites the lists.
    const std::list<Shape*> neighbours = GetNeighbours(old_shape);
    // With old A linked to B and C and new D, link A-B becomes D-B with B on the side it had, B's
    // list swaps A for D, and D's list gains B; then the same for C.
    for (Shape* neighbour : neighbours) {
        const auto found = std::find_if(links_.begin(), links_.end(), [old_shape, neighbour](const ::Link* link) {
            return (link->GetFirst() == old_shape && link->GetSecond() == neighbour) ||
                   (link->GetFirst() == neighbour && link->GetSecond() == old_shape);
        });
        if (found != links_.end()) {
            ::Link* link = *found;
            if (link->GetFirst() == old_shape)
                link->Rebind(new_shape, neighbour);
            else
                link->Rebind(neighbour, new_shape);
        }
        Forget(old_shape, neighbour);
        Record(neighbour, new_shape);
        Record(new_shape, neighbour);
    }
}

// The reference dies with the shape's last neighbour, when Forget erases the entry, so copy the
// list before changing links.
const std::list<Shape*>& LinksManager::GetNeighbours(Shape* shape) const
{
    const auto found = neighbours_.find(shape);
    return found != neighbours_.end() ? found->second : no_neighbours_;
}

void LinksManager::Update()
{
    for (::Link* link : links_)
        link->Update();
}

void LinksManager::Forget(Shape* a, Shape* b)
{
    for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        const auto entry = neighbours_.find(from);
        if (entry == neighbours_.end())
            continue;
        std::list<Shape*>& list = entry->second;
        const auto at = std::find(list.begin(), list.end(), to);
        if (at != list.end())
            list.erase(at);
        if (list.empty())
            neighbours_.erase(entry);
    }
}

bool LinksManager::Record(Shape* a, Shape* b)
{
    std::list<Shape*>& list = neighbours_[a];
    if (std::find(list.begin(), list.end(), b) != list.end())
        return false;
    list.push_back(b);
    return true;
}
