#pragma once
// Every link of the running level and who is linked to whom, in both
// directions. The newest manager is reachable process-wide, which is how
// shapes reach it; destroying it clears that.

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "norv/lib3d/node/node.h"
#include "norv/math/vector3.h"
#include "physics/world.h"

class Shape;
class Link;

class LinksManager {
public:
    LinksManager();
    // Destroys every link's joint and node (those the scene has not taken
    // already).
    ~LinksManager();
    LinksManager(const LinksManager&) = delete;
    LinksManager& operator=(const LinksManager&) = delete;

    // The newest manager alive, or null.
    static LinksManager* Current();

    // Finds "LinksLayer" among the root and its direct children; throws
    // norv::Gluck when it is missing.
    void Start(physics::World* world, norv::lib3d::node::Node* root);
    // A new link, even when the two are linked already.
    void Link(Shape* a, Shape* b);
    bool AreLinked(Shape* a, Shape* b) const;
    // The first link between the two, in either order, dies. Nothing when
    // they are not linked.
    void Unlink(Shape* a, Shape* b);
    // Unlinks the shape from each neighbour in turn.
    void RemoveShape(Shape* shape);
    // The old shape's links move to the new one: the same link objects with
    // new joints.
    void Transfer(Shape* old_shape, Shape* new_shape);
    // In link order; empty for a shape without links.
    const std::list<Shape*>& GetNeighbours(Shape* shape) const;
    // Places every link sprite whose ends moved since the last update, and
    // every link new or rebound since then.
    void Update();
    // Grows whenever a link or a neighbour list changes: who may link or
    // chain with whom is the same while it stays.
    std::uint64_t GetChanges() const { return changes_; }

    const std::list<::Link*>& GetLinks() const { return links_; }
    std::size_t GetLinkCount() const { return links_.size(); }

private:
    // A dying link leaves the list itself.
    friend class ::Link;

    // A link's two ends in either order.
    struct Ends {
        Shape* low;
        Shape* high;
        bool operator==(const Ends&) const = default;
    };
    struct EndsHash {
        std::size_t operator()(const Ends& ends) const;
    };
    static Ends EndsOf(Shape* a, Shape* b);

    // The oldest link between the two, or null.
    ::Link* FirstBetween(Shape* a, Shape* b) const;
    // The link under its present ends, among them in the order the links
    // were made.
    void Index(::Link* link);
    void Unindex(::Link* link);
    // Out of the list and the index.
    void Drop(::Link* link);
    void Forget(Shape* a, Shape* b);
    // Records b in a's list unless it is there; answers whether it was new.
    bool Record(Shape* a, Shape* b);

    // A shape's neighbours in link order, and as a set: every pair the link
    // pass looks at asks whether it is linked.
    struct Neighbours {
        std::list<Shape*> in_order;
        std::unordered_set<Shape*> members;
    };

    std::list<Shape*> no_neighbours_;
    std::unordered_map<Shape*, Neighbours> neighbours_;
    physics::World* world_ = nullptr;
    norv::lib3d::node::Node* layer_ = nullptr;
    std::list<::Link*> links_;
    // Unlinking and transfers find the links between two shapes here rather
    // than by a walk over every link.
    std::unordered_map<Ends, std::vector<::Link*>, EndsHash> by_ends_;
    std::uint64_t links_made_ = 0;
    std::uint64_t changes_ = 0;
    // Each link end as the last update left it: where the links met the
    // shape and which links those are. It holds while the changes stay
    // those it was made at; until then only the links of a shape whose end
    // point moved need placing.
    struct EndPlace {
        norv::math::Vector3<float> at;
        std::vector<::Link*> links;
    };
    std::unordered_map<Shape*, EndPlace> end_places_;
    std::uint64_t placed_at_changes_ = 0;
};
