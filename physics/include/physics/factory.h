#pragma once
// The two factories that turn element names of a world file into bodies and
// joints. Each Creator maps a name to a function that makes the object in a
// given world (where it enters the world's list). The factories fill their
// creator on first use and live until the process ends. Main thread only.

#include <map>

#include "norv/core/atom.h"
#include "norv/core/singleton.h"

namespace physics {

class World;
class Node;
class Joint;

template <class Base>
class Creator : public norv::Singleton<Creator<Base>> {
public:
    using Function = Base* (*)(World* world);

    static Creator& Instance()
    {
        static Creator creator;
        return creator;
    }

    void Register(const norv::Atom& name, Function function) { functions_[name] = function; }
    // Null when no kind is registered under the name.
    Base* Create(const norv::Atom& name, World* world) const
    {
        const auto found = functions_.find(name);
        return found == functions_.end() ? nullptr : found->second(world);
    }

private:
    Creator() = default;

    std::map<norv::Atom, Function> functions_;
};

// Registers Kind under its element name in the creator of Base.
template <class Base, class Kind>
struct Registrator {
    Registrator() { Creator<Base>::Instance().Register(Kind::ElementName(), &Make); }
    static Base* Make(World* world) { return new Kind(world); }
};

// "Node", "Box", "Circle".
class NodeFactory : public norv::Singleton<NodeFactory> {
public:
    static const NodeFactory& Instance();

private:
    NodeFactory();
};

// "DistanceJoint", "RevoluteJoint", "MouseJoint".
class JointFactory : public norv::Singleton<JointFactory> {
public:
    static const JointFactory& Instance();

private:
    JointFactory();
};

} // namespace physics
