#pragma once
// "TutorialCircle": a hint's spotlight, a circle picture of the given size
// with four fade pictures around it that darken the rest of the screen. It
// builds its pictures when its element ends; an element that already holds a
// "Circle" child (a saved spotlight) is left as it is. A clone copies the
// pictures it has and does not build again.

#include "norv/lib3d/node/node.h"

class TutorialCircle : public norv::lib3d::node::Node {
public:
    TutorialCircle(const norv::Atom& name, norv::lib3d::node::Node* parent);
    TutorialCircle(const TutorialCircle& other);

    // "TutorialCircle".
    static const norv::Atom& type();
    const norv::Atom& get_type() const override;
    norv::lib3d::node::Node* clone() const override;

    // "Width" and "Height" of the circle (0 keeps the picture's own), then
    // the base node's.
    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    bool OnEndNode(norv::xml::StreamResourceImpl& parser) override;

private:
    void Build();

    float width_ = 0;
    float height_ = 0;
};
