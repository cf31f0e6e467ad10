/*
 * Builds a scene node that shows a circle picture with four stretched fades around it, which leave
 * the circle's rectangle free. The parser hands over Width and Height through OnAttribute, and
 * OnEndNode then builds the pictures, because their places depend on both sizes. The pictures are
 * child nodes at offsets from the node's own position, so they are laid out once and move with it.
 */
#include "quobble/tutorial/tutorial_circle.h"

#include <algorithm>

#include "norv/animate/read_finite.h"
#include "norv/lib3d/node/sprite.h"

namespace {

using norv::lib3d::node::Node;
using norv::lib3d::node::Sprite;

// The fades reach this far beyond the circle on every side.
constexpr float fade_length = 2000;
// Twice fade_length: the top and bottom fades are centred on the circle and reach 2000 to either
// side of its middle.
constexpr float fade_span = 4000;

// At (x, y), its depth kept, sized where a size is not 0.
Sprite& MakePicture(Node& parent, const char* name, const char* picture, float anchor_x, float anchor_y)
{
    auto* sprite = new Sprite(norv::Atom(name), &parent);
    sprite->set_texture(norv::FilesystemString(picture, true), false);
    sprite->set_anchor({anchor_x, anchor_y});
    return *sprite;
}

void Place(Sprite& sprite, float x, float y, float width, float height)
{
    sprite.set_position({x, y, sprite.get_position().z});
    if (width != 0)
        sprite.set_width(width);
    if (height != 0)
        sprite.set_height(height);
}

} // namespace

TutorialCircle::TutorialCircle(const norv::Atom& name, Node* parent) : Node(name, parent)
{
    set_type_name(type());
}

// The engine part and its children only: a clone never builds again.
TutorialCircle::TutorialCircle(const TutorialCircle& other)
    : norv::xml::Object(other), norv::animate::Soul(other), Node(other)
{
}

const norv::Atom& TutorialCircle::type()
{
    static const norv::Atom name("TutorialCircle");
    return name;
}

const norv::Atom& TutorialCircle::get_type() const
{
    return type();
}

Node* TutorialCircle::clone() const
{
    return new TutorialCircle(*this);
}

bool TutorialCircle::OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                                 const norv::String& value)
{
    if (name == "Width")
        return norv::animate::read_finite(value, &width_);
    if (name == "Height")
        return norv::animate::read_finite(value, &height_);
    return Node::OnAttribute(parser, name, value);
}

// The attributes are complete by now. A child named "Circle" means that the pictures exist
// already, and building again would double them.
bool TutorialCircle::OnEndNode(norv::xml::StreamResourceImpl& parser)
{
    const norv::Atom built("Circle");
    const Children& children = get_children();
    if (std::none_of(children.begin(), children.end(), [&](Node* child) { return child->get_name() == built; }))
        Build();
    return Node::OnEndNode(parser);
}

void TutorialCircle::Build()
{
    const char* const circle_picture = "data/tutorials/circle";
    const char* const fade_picture = "data/tutorials/fade";
    Sprite& circle = MakePicture(*this, "Circle", circle_picture, 0.5f, 0.5f);
    Sprite& left = MakePicture(*this, "Left", fade_picture, 1, 0.5f);
    Sprite& right = MakePicture(*this, "Right", fade_picture, 0, 0.5f);
    // The top and bottom fades share the right one's name.
    Sprite& top = MakePicture(*this, "Right", fade_picture, 0.5f, 0);
    Sprite& bottom = MakePicture(*this, "Right", fade_picture, 0.5f, 1);
    circle.set_filter_texture(true);

    // Each fade is anchored on the edge that touches the circle. For 200 by 100, the left fade
    // covers x from -2100 to -100 and the right one 100 to 2100, both 100 high; the top fade
    // starts at y 50 and the bottom one ends at -50.
    const float w = width_;
    const float h = height_;
    Place(circle, 0, 0, w, h);
    Place(left, -w / 2, 0, fade_length, h);
    Place(right, w / 2, 0, fade_length, h);
    Place(top, 0, h / 2, fade_span, fade_length);
    Place(bottom, 0, -h / 2, fade_span, fade_length);
}
