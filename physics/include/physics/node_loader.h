#pragma once
// Reads a body element ("Node", "Box", "Circle") into its node and builds the
// body at the element's end. Attributes name and bind the body; child elements
// with one "Value" fill the Box2D body definition, "Mass" and "Fixture".
// Values that Box2D would refuse (by asserting) fail the element instead.

#include <memory>

#include "norv/xml/object.h"

class b2Shape;
struct b2BodyDef;
struct b2FixtureDef;

namespace physics {

class Node;

class NodeLoader : public norv::xml::ObjectANSI {
public:
    explicit NodeLoader(Node& node);
    ~NodeLoader() override;
    NodeLoader(const NodeLoader&) = delete;
    NodeLoader& operator=(const NodeLoader&) = delete;

    // "Name", "SceneNode", "Attached".
    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    bool OnEndNode(norv::xml::StreamResourceImpl& parser) override;

protected:
    // The definition of a body without a "Fixture" element.
    virtual std::unique_ptr<b2FixtureDef> CreateFixtureDef();
    // The kind's shape in metres, or null for a kind without one. False when
    // the element's values make no shape.
    virtual bool CreateShape(std::unique_ptr<b2Shape>& shape);

    float PixelsInMeter() const;

private:
    bool Build();

    Node& node_;
    std::unique_ptr<b2BodyDef> def_;
    float mass_ = 0;
};

} // namespace physics
