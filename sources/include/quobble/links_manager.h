#pragma once
// Every link of the running level and who is linked to whom, in both
// directions. The newest manager is reachable process-wide, which is how
// shapes reach it; destroying it clears that.

#include <list>
#include <memory>
#include <unordered_map>

#include "norv/lib3d/node/node.h"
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
    // Every link once a frame.
    void Update();

    const std::list<::Link*>& GetLinks() const { return links_; }
    std::size_t GetLinkCount() const { return links_.size(); }

private:
    // A dying link leaves the list itself.
    friend class ::Link;

    void Forget(Shape* a, Shape* b);
    // Records b in a's list unless it is there; answers whether it was new.
    bool Record(Shape* a, Shape* b);

    std::list<Shape*> no_neighbours_;
    std::unordered_map<Shape*, std::list<Shape*>> neighbours_;
    physics::World* world_ = nullptr;
    norv::lib3d::node::Node* layer_ = nullptr;
    std::list<::Link*> links_;
};
