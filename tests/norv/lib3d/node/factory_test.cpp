// The node factory, type names and casts.

#include <gtest/gtest.h>

#include "scene_test_support.h"

namespace norv::lib3d::node {
namespace {

using namespace testing_support;

// Registers creator functions under type names, makes nodes with create_by_type and checks which
// creator answered, what type the node reports and where node_cast succeeds. The two creators put
// different prefixes before the given name, so a node's name tells which of them ran.
// Registrations are not held by the fixture, so a test that registers a type also removes it, or
// it would show up in later tests.
Node* make_first(Node* parent, const Atom& name)
{
    return new Node(Atom("first " + name.get_name()), parent);
}

Node* make_second(Node* parent, const Atom& name)
{
    return new Node(Atom("second " + name.get_name()), parent);
}

class FactoryTest : public testing::Test {
protected:
    // Declared before root and so destroyed after it: the souls outlast the tree.
    animate::Soul::Creator souls;
    RootNode root{"root"};
};

TEST_F(FactoryTest, ASecondRegistrationReplacesTheFirstAndOneRemovalRemovesIt)
{
    const Atom type("Thing");
    register_creator(type, &make_first);
    register_creator(type, &make_second);
    Node* made = create_by_type(&root, type, Atom("x"));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(name_of(*made), "second x");
    EXPECT_EQ(made->get_parent(), &root);

    unregister_creator(type);
    // One removal is enough because the second registration replaced the first instead of stacking
    // on it. The failed call also adds no child, as the count of 1 shows.
    EXPECT_EQ(create_by_type(&root, type, Atom("x")), nullptr);
    EXPECT_EQ(root.get_children().size(), 1u);
}

TEST_F(FactoryTest, TheFactoryComesBackAfterTheLastTypeIsRemoved)
{
    EXPECT_EQ(create_by_type(&root, Atom("Thing"), Atom()), nullptr);
    register_creator(Atom("Thing"), &make_first);
    register_creator(Atom("Other"), &make_second);
    unregister_creator(Atom("Other"));
    unregister_creator(Atom("Thing"));
    // Removing a type that is already gone must do nothing, even when no types are left.
    unregister_creator(Atom("Thing"));
    EXPECT_EQ(create_by_type(&root, Atom("Thing"), Atom()), nullptr);

    register_creator(Atom("Thing"), &make_first);
    EXPECT_NE(create_by_type(&root, Atom("Thing"), Atom()), nullptr);
    unregister_creator(Atom("Thing"));
}

TEST_F(FactoryTest, TheEngineTypesLiveAsLongAsTheirRegistration)
{
    const char* const engine_types[] = {"CameraParallel", "CameraPerspective", "Light", "Node"};
    {
        // The four types stay registered only as long as this object lives; the end of the block
        // removes them.
        const EngineNodeTypes types;
        for (const char* type : engine_types) {
            SCOPED_TRACE(type);
            Node* made = create_by_type(&root, Atom(type), Atom("n"));
            ASSERT_NE(made, nullptr);
            EXPECT_EQ(made->get_type(), Atom(type));
            EXPECT_EQ(made->get_type_name(), Atom(type));
            EXPECT_EQ(made->get_parent(), &root);
        }
    }
    for (const char* type : engine_types)
        EXPECT_EQ(create_by_type(&root, Atom(type), Atom("n")), nullptr) << type;
}

TEST_F(FactoryTest, NodeCastGoesByTheType)
{
    // Declared in the test body, so both nodes are destroyed before the fixture's root that they
    // name as parent.
    Node plain("plain", &root);
    Marker marker("marker", &root);
    Node* as_node = &marker;
    EXPECT_EQ(node_cast<Marker>(as_node), &marker);
    EXPECT_EQ(node_cast<Marker>(&plain), nullptr);
    EXPECT_EQ(node_cast<Node>(&plain), &plain);
    // The cast needs the exact type: a Marker is a Node in C++, yet asking for Node gives null.
    // Code that wants any kind of node must not use node_cast<Node>.
    EXPECT_EQ(node_cast<Node>(as_node), nullptr);

    Node* copy = marker.clone();
    EXPECT_NE(node_cast<Marker>(copy), nullptr);
    EXPECT_EQ(copy->get_type_name(), Atom("Marker"));
    // The clone belongs to the caller.
    delete copy;
}

} // namespace
} // namespace norv::lib3d::node
