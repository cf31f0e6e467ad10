/*
 * Registers the concrete node and joint classes with two shared factories, each filled in its own
 * constructor.
 */
#include "physics/factory.h"

#include "physics/box.h"
#include "physics/circle.h"
#include "physics/distance_joint.h"
#include "physics/mouse_joint.h"
#include "physics/node.h"
#include "physics/revolute_joint.h"

namespace physics {

const NodeFactory& NodeFactory::Instance()
{
    static const NodeFactory factory;
    return factory;
}

NodeFactory::NodeFactory()
{
    // Node is registered under itself too, as a plain body without a shape is a valid element. A
    // new node class needs its own line here.
    Registrator<Node, Node>();
    Registrator<Node, Box>();
    Registrator<Node, Circle>();
}

const JointFactory& JointFactory::Instance()
{
    static const JointFactory factory;
    return factory;
}

JointFactory::JointFactory()
{
    Registrator<Joint, DistanceJoint>();
    Registrator<Joint, RevoluteJoint>();
    Registrator<Joint, MouseJoint>();
}

} // namespace physics
