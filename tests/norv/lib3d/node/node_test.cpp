// The tree of nodes: the render walk and its world matrices, the world
// queries, re-parenting, copies, search, visibility and destruction.

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/core/trackable.h"
#include "norv/lib3d/node/node_visitor.h"
#include "scene_test_support.h"

namespace norv::lib3d::node {
namespace {

using namespace testing_support;

Matrix product(Matrix a, const Matrix& b)
{
    // The left matrix is taken by value, so multiplying in place does not change the caller's.
    // Callers pass the parent's matrix first and the child's second.
    a *= b;
    return a;
}

void place(Node& node, const Vector& position, const Vector& rotation, const Vector& scale)
{
    node.set_position(position);
    node.set_rotation(rotation);
    node.set_scale(scale);
}

class NodeTest : public SceneTest {};

TEST_F(NodeTest, TheRenderWalkComposesParentWorldWithChildLocal)
{
    // Nodes on the stack are declared parent before child, here and in the other tests. They are
    // then destroyed child first; a parent that went first would delete children it did not
    // allocate.
    Node a("a", &root);
    Node b("b", &a);
    Node c("c", &b);
    Node d("d", &c);
    place(a, {1, 2, 3}, {0.1f, 0.2f, 0.3f}, {2, 2, 2});
    place(b, {-1, 0, 4}, {0.5f, 0, -0.2f}, {1, 3, 1});
    place(c, {7, 8, 9}, {0, 1, 0}, {0.5f, 1, 1});
    place(d, {0, 1, 0}, {0, 0, 0.7f}, {1, 1, 1});
    // The chain is cut at c, whose world matrix must equal its local one. The nodes below still
    // follow it, so d is c's local times its own, without a or b.
    c.set_ignore_parent(true);
    render();

    const Matrix ab = product(a.get_local_matrix(), b.get_local_matrix());
    expect_near(a.get_world_matrix(), a.get_local_matrix());
    expect_near(b.get_world_matrix(), ab);
    expect_near(c.get_world_matrix(), c.get_local_matrix());
    expect_near(d.get_world_matrix(), product(c.get_local_matrix(), d.get_local_matrix()));
    // The queries multiply the locals by the same rule.
    for (Node* n : {&a, &b, &c, &d})
        expect_near(n->get_world_matrix(true), n->get_world_matrix());
}

TEST_F(NodeTest, OnlyChangedPathsAreRefreshed)
{
    Log log;
    RecordingNode a("a", &root, log);
    RecordingNode a1("a1", &a, log);
    RecordingNode b("b", &root, log);
    RecordingNode b1("b1", &b, log);
    render();
    // New nodes start dirty, so the first walk refreshes all of them, each parent before its
    // child. This render also clears the flags for the comparison that follows.
    EXPECT_EQ(log, (Log{"render dirty a", "render dirty a1", "render dirty b", "render dirty b1"}));

    log.clear();
    a.set_position({0, 5, 0});
    render();
    // Moving a makes its child dirty as well, though a1 itself was not touched. The b branch is
    // still drawn, but it keeps its matrices.
    EXPECT_EQ(log, (Log{"render dirty a", "render dirty a1", "render b", "render b1"}));
    EXPECT_EQ(a1.get_world_matrix()(1, 3), 5);
}

TEST_F(NodeTest, HiddenSubtreesAreSkippedAndRefreshedWhenShownAgain)
{
    Log log;
    RecordingNode a("a", &root, log);
    RecordingNode hidden("hidden", &a, log);
    RecordingNode below("below", &hidden, log);
    render();
    hidden.set_visible(false);
    log.clear();
    render();
    // Neither the hidden node nor anything below it is visited, even though below is itself still
    // visible.
    EXPECT_EQ(log, (Log{"render a"}));

    a.set_position({3, 0, 0});
    // This walk refreshes a and clears its flag but does not reach the hidden branch, whose
    // matrices are now out of date.
    render();
    // The stale matrices below the hidden node do not fool the queries.
    EXPECT_EQ(below.get_world_matrix()(0, 3), 3);

    log.clear();
    hidden.set_visible(true);
    render();
    // By now a is clean, so the refresh of the other two must come from the branch having been
    // hidden while its parent moved.
    EXPECT_EQ(log, (Log{"render a", "render dirty hidden", "render dirty below"}));
    EXPECT_EQ(below.get_world_matrix()(0, 3), 3);
}

TEST_F(NodeTest, WorldQueriesBeforeAnyRenderAndAfterChanges)
{
    Node parent("parent", &root);
    Node child("child", &parent);
    place(parent, {10, 0, 0}, {0, 0, 1.5707964f}, {2, 2, 2});
    child.set_position({1, 0, 0});
    // The child's (1, 0, 0) is scaled to (2, 0, 0), turned a quarter about z to (0, 2, 0), then
    // moved by the parent to (10, 2, 0). No walk has run yet, so the query has to work this out
    // itself.
    expect_near(child.get_world_position(), {10, 2, 0});

    render();
    parent.set_position({0, 0, 5});
    expect_near(child.get_world_position(), {0, 2, 5});
    EXPECT_NEAR(child.get_world_z(), 5, 1e-6f);
    // The child itself did not change, its parent did.
    EXPECT_NEAR(child.get_world_matrix()(2, 3), 5, 1e-6f);
}

TEST_F(NodeTest, WorldSettersPlaceTheNodeWhereAsked)
{
    Node parent("parent", &root);
    Node child("child", &parent);
    // The parent is moved, turned and scaled unevenly, so a setter that simply stored the world
    // value as the local one would miss the target.
    place(parent, {1, 2, 3}, {0.3f, -0.2f, 0.8f}, {2, 0.5f, 1});

    child.set_world_position({4, 5, 6});
    expect_near(child.get_world_position(), {4, 5, 6}, 1e-4f);
    // Setting z alone must leave the world x and y where they were. Under a turned parent, this
    // changes more than the local z.
    child.set_world_z(-2);
    expect_near(child.get_world_position(), {4, 5, -2}, 1e-4f);

    Node turned("turned", &parent);
    turned.set_world_rotation({0.1f, 0.2f, -0.4f});
    expect_near(turned.get_world_rotation(), {0.1f, 0.2f, -0.4f}, 1e-4f);

    // Under a uniform scale the split loses nothing.
    parent.set_scale({2, 2, 2});
    // Under a parent scaled by 2, this unscaled matrix becomes a local transform with scale 0.5.
    // With an uneven parent scale the result could contain a shear, which position, rotation and
    // scale cannot express.
    Matrix world = Matrix::rotation({0.4f, 0.1f, 0});
    world(0, 3) = 9;
    child.set_world_matrix(world);
    expect_near(child.get_world_matrix(), world, 1e-4f);
}

TEST_F(NodeTest, ANodeThatIgnoresItsParentIsPlacedInTheWorldDirectly)
{
    Node parent("parent", &root);
    Node free("free", &parent);
    Node below("below", &free);
    place(parent, {100, 0, 0}, {0, 0, 1}, {3, 3, 3});
    free.set_ignore_parent(true);
    free.set_position({1, 2, 3});
    below.set_position({0, 0, 1});

    expect_near(free.get_world_position(), {1, 2, 3});
    // The node free has no turn or scale of its own, so its child is simply one further along z,
    // untouched by the parent's offset of 100.
    expect_near(below.get_world_position(), {1, 2, 4});
    free.set_world_position({5, 5, 5});
    // With the parent ignored, the world position is stored directly as the local one.
    expect_near(free.get_position(), {5, 5, 5});
    render();
    EXPECT_EQ(below.get_world_matrix()(2, 3), 6);
}

TEST_F(NodeTest, LookAtTurnsTheZAxisToTheTarget)
{
    Node eye("eye", &root);
    eye.look_at({0, 0, 10}, {0, 1, 0});
    // The x angle is 3.1415925 minus the extracted one.
    expect_near(eye.get_rotation(), {3.1415925f, 0, 3.14159265f}, 1e-6f);

    Node side("side", &root);
    side.set_position({1, 0, 0});
    side.look_at({1, 0, -4}, {0, 1, 0});
    const Vector r = side.get_rotation();
    // This view runs along -z, opposite to the first one. The test asks only for finite angles,
    // since a direction parallel to an axis can lead to undefined results in the angle extraction.
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.z));
}

TEST_F(NodeTest, ReparentingKeepsTheWorldOrTheLocalTransform)
{
    Node from("from", &root);
    Node to("to", &root);
    place(from, {1, 2, 3}, {0.2f, 0.3f, 0.4f}, {2, 2, 2});
    place(to, {-5, 0, 1}, {0, 0, 0.9f}, {0.5f, 0.5f, 0.5f});
    // These nodes are allocated with new because they change owner. The one that stays under to is
    // deleted with it, while the one taken out is deleted by hand at the end.
    Node* kept_world = new Node("kept_world", &from);
    Node* kept_local = new Node("kept_local", &from);
    kept_world->set_position({1, 1, 1});
    kept_local->set_position({1, 1, 1});
    const Matrix world_before = kept_world->get_world_matrix();

    // The flag says what survives the move: false keeps the world transform and recomputes the
    // local one, true keeps the local values, so the node may jump in the world.
    to.add_child(kept_world, false);
    to.add_child(kept_local, true);
    EXPECT_EQ(kept_world->get_parent(), &to);
    expect_near(kept_world->get_world_matrix(), world_before, 1e-4f);
    expect_near(kept_local->get_position(), {1, 1, 1}, 0);
    EXPECT_TRUE(from.get_children().empty());
    EXPECT_EQ(to.get_children(), (Node::Children{kept_world, kept_local}));

    // With false, a node that loses its parent takes its world transform as its new local one and
    // stays in place. The caller owns it from here on.
    to.remove_child(kept_world, false);
    EXPECT_EQ(kept_world->get_parent(), nullptr);
    expect_near(kept_world->get_world_matrix(), world_before, 1e-4f);
    delete kept_world;
}

TEST_F(NodeTest, AMirroredNodeKeepsItsMirrorWhenItMovesKeepingItsPlace)
{
    // A sprite turned and mirrored, as the game mirrors sprites.
    Node from("from", &root);
    Node to("to", &root);
    place(from, {1, 2, 3}, {0, 0, 0.4f}, {2, 2, 1});
    place(to, {-5, 0, 1}, {0.1f, 0, 0.9f}, {0.5f, 0.5f, 0.5f});
    Node* sprite = new Node("sprite", &from);
    // The negative x scale is the mirror. A split of the matrix that takes the scale from the
    // lengths of its axes would find only positive values and lose it.
    place(*sprite, {1, 1, 0}, {0, 0, 0.5f}, {-1, 1, 1});
    const Matrix world_before = sprite->get_world_matrix();

    to.add_child(sprite, false);
    expect_near(sprite->get_world_matrix(), world_before, 1e-4f);
    EXPECT_LT(sprite->get_scale().x, 0);

    to.remove_child(sprite, false);
    expect_near(sprite->get_world_matrix(), world_before, 1e-4f);
    // Both turns are about z and the parent scales x and y alike, so the scales multiply: (2, 2,
    // 1) by (-1, 1, 1) gives (-2, 2, 1).
    expect_near(sprite->get_scale(), {-2, 2, 1}, 1e-5f);
    delete sprite;
}

TEST_F(NodeTest, ANodeCannotMoveIntoItsOwnSubtree)
{
    Node top("top", &root);
    Node middle("middle", &top);
    Node bottom("bottom", &middle);
    // Accepting the move would close a loop of parents, and the recursive walks would not end. The
    // check below confirms that the refusal leaves the tree as it was.
    norv::testing_support::expect_gluck([&] { bottom.add_child(&top, true); }, "norv::lib3d::node::Node::add_child",
                                  "A node cannot become a child of its own subtree");
    EXPECT_EQ(top.get_parent(), &root);
}

TEST_F(NodeTest, ADuplicateSitsBesideItsSourceWithTheSameWorldTransform)
{
    Node parent("parent", &root);
    place(parent, {3, 4, 5}, {0.3f, 0.6f, 0.9f}, {2, 1, 0.5f});
    // The source, its inner node and the copy all end up under parent, whose destructor deletes
    // them, so none of them may live on the stack.
    Node* source = new Node("source", &parent);
    place(*source, {1, -1, 2}, {0, 0.5f, 0}, {1, 2, 1});
    source->set_visible(false);
    new Node("inner", source);
    render();

    Node* copy = source->duplicate();
    EXPECT_EQ(copy->get_parent(), &parent);
    // The copy is appended after the existing children. It is deep: it has its own inner node with
    // the same name, and it takes over the hidden state.
    EXPECT_EQ(parent.get_children().back(), copy);
    expect_near(copy->get_world_matrix(), source->get_world_matrix(), 1e-5f);
    EXPECT_FALSE(copy->is_visible());
    ASSERT_EQ(copy->get_children().size(), 1u);
    EXPECT_EQ(name_of(*copy->get_children().front()), "inner");
    EXPECT_NE(copy->get_children().front(), source->get_children().front());
}

TEST_F(NodeTest, ChildrenDieLastFirstAndTrackingPointersClear)
{
    Log log;
    auto* parent = new Node("parent", &root);
    new RecordingNode("a", parent, log);
    new RecordingNode("b", parent, log);
    auto* c = new RecordingNode("c", parent, log);
    TrackingPointer to_c(c);
    TrackingPointer to_parent(parent);

    delete parent;
    // The order is the reverse of creation, so a child can still rely on siblings that were added
    // before it while it is being destroyed.
    EXPECT_EQ(log, (Log{"~c", "~b", "~a"}));
    EXPECT_EQ(to_c.get(), nullptr);
    EXPECT_EQ(to_parent.get(), nullptr);
    EXPECT_TRUE(root.get_children().empty());
    // Nothing dead is stepped.
    animate::Soul::update_all(0.1);
}

TEST_F(NodeTest, SearchByName)
{
    Node a("x", &root);
    Node a1("y", &a);
    Node a11("z", &a1);
    Node b("z", &root);
    Node any("#AnyNode#", &b);
    // The two searches differ at the starting node. find_node can match the start itself, as with
    // x from a, while find_child does not. For #AnyNode#, find_child returns the start, but
    // find_node looks for a node that really has that name.
    const struct {
        Node* from;
        const char* name;
        bool recursive;
        Node* by_find_node;
        animate::Node* by_find_child;
    } cases[] = {
        // The depth-first walk reaches z under x before the sibling z.
        {&root, "z", true, &a11, &a11},
        {&root, "z", false, &b, &b},
        {&root, "y", false, nullptr, nullptr},
        {&a, "x", true, &a, nullptr},
        {&b, "#AnyNode#", false, &any, &b},
        {&root, "#AnyNode#", true, &any, &root},
        {&root, "w", true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.from->find_node(Atom(c.name), c.recursive), c.by_find_node) << c.name;
        EXPECT_EQ(c.from->find_child(Atom(c.name), c.recursive), c.by_find_child) << c.name;
    }
}

TEST_F(NodeTest, VisibilityAndOpacityShowTheNodeAboveOneHalf)
{
    // The limit is strict: exactly 0.5 hides the node. Opacity changes the visibility in the same
    // way as Visibility, yet its change is answered with false.
    const struct {
        const char* name;
        double value;
        bool answer;
        bool visible;
    } cases[] = {
        {"Visibility", 0.5, true, false},
        {"Visibility", 0.5000001, true, true},
        {"Visibility", 0.0, true, false},
        {"Opacity", 0.5, false, false},
        {"Opacity", 0.5000001, false, true},
    };
    for (const auto& c : cases) {
        Node node("n", &root);
        // The node starts in the opposite state, so the check cannot pass unless the attribute
        // really changed it. The render then clears the dirty flag, so the flag seen afterwards
        // comes from the change.
        node.set_visible(!c.visible);
        render();
        EXPECT_EQ(node.change_attribute(Atom(c.name), c.value), c.answer) << c.name << " " << c.value;
        EXPECT_EQ(node.is_visible(), c.visible) << c.name << " " << c.value;
        EXPECT_TRUE(node.is_world_dirty());
        double read = -1;
        EXPECT_TRUE(node.get_attribute(Atom("Visibility"), read));
        // The value read back is the state as 1 or 0, not the number that was written: 0.5000001
        // reads as 1.
        EXPECT_EQ(read, c.visible ? 1.0 : 0.0);
    }
    double read;
    Node node("n", &root);
    EXPECT_FALSE(node.get_attribute(Atom("Opacity"), read));
    EXPECT_FALSE(node.change_attribute(Atom("Width"), 1.0));
}

// The entry written shows which overload accept() picked, and so whether a root is told apart from
// an ordinary node.
struct KindVisitor : NodeVisitor {
    void visit(Node&) override { kinds.push_back("node"); }
    void visit(RootNode&) override { kinds.push_back("root"); }
    Log kinds;
};

TEST_F(NodeTest, RootsAnswerForThemselvesAndAreVisitedAsRoots)
{
    Node a("a", &root);
    Node b("b", &a);
    EXPECT_EQ(b.get_root(), &root);
    Node loose("loose", nullptr);
    // The topmost node here is not a RootNode, so there is no root to report and the answer is
    // null.
    EXPECT_EQ(loose.get_root(), nullptr);

    KindVisitor visitor;
    root.accept(visitor);
    b.accept(visitor);
    // Two calls give two entries: accept() visits the node it is called on and does not descend,
    // or a and b would also appear under root.
    EXPECT_EQ(visitor.kinds, (Log{"root", "node"}));
}

} // namespace
} // namespace norv::lib3d::node
