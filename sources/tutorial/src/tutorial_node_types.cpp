/*
 * Pairs each tutorial node class's type() with a create_node function in the engine's node
 * factory, and takes the two entries out again in the reverse order of registration.
 */
#include "quobble/tutorial/tutorial_node_types.h"

#include "norv/lib3d/node/factory.h"
#include "quobble/tutorial/tutorial_circle.h"
#include "quobble/tutorial/tutorial_node.h"

void RegisterTutorialNodeTypes()
{
    norv::lib3d::node::register_creator(TutorialNode::type(), &norv::lib3d::node::create_node<TutorialNode>);
    norv::lib3d::node::register_creator(TutorialCircle::type(), &norv::lib3d::node::create_node<TutorialCircle>);
}

void UnregisterTutorialNodeTypes()
{
    norv::lib3d::node::unregister_creator(TutorialCircle::type());
    norv::lib3d::node::unregister_creator(TutorialNode::type());
}
