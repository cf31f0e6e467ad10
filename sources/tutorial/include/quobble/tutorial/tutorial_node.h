#pragma once
// "TutorialNode": a hint's text box, framed by nine pieces of the frame atlas
// and sized to its text, placed by its alignment around the node's origin,
// with an optional arrow whose tip sits on that origin. It builds its parts
// when its element ends; an element that already holds a "Fill" child (a
// saved box) is left as it is. A clone copies the parts it has and does not
// build again.

#include <vector>

#include "norv/core/basic_string.h"
#include "norv/core/trackable.h"
#include "norv/lib3d/node/node.h"
#include "norv/math/vector2.h"

namespace norv::lib3d::node {
class Sprite;
}

class TutorialNode : public norv::lib3d::node::Node {
public:
    // Reads the frame atlas on first use: throws its norv::GluckBadResource.
    TutorialNode(const norv::Atom& name, norv::lib3d::node::Node* parent);
    TutorialNode(const TutorialNode& other);

    // "TutorialNode".
    static const norv::Atom& type();
    const norv::Atom& get_type() const override;
    norv::lib3d::node::Node* clone() const override;

    // The "CornerLB" part, the box's lower-left corner; null before the
    // build, in a clone and in a box that was not built.
    norv::lib3d::node::Node* GetBoxOrigin() const;
    // The box's size once built; before, the width the text wraps in and 0.
    float GetWidth() const { return width_; }
    float GetHeight() const { return height_; }

    // "TextId", "Font", "Width", then the base node's.
    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    // "Alignment", "MinimumSize", "Padding", "Arrow", "Content", then the
    // base node's.
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    bool OnEndNode(norv::xml::StreamResourceImpl& parser) override;

    struct Padding {
        int left = 10;
        int right = 10;
        int top = 10;
        int bottom = 10;
    };

    struct Arrow {
        // The atlas frame of the arrow; empty: no arrow.
        norv::String type;
        float side_width = 0;
        // Where along the box's edge, as a fraction.
        float x = 0.5f;
        // The point of the arrow picture, as fractions of its size, that
        // lies on the node's origin.
        norv::math::Vector2<float> anchor{1, 0};
    };

private:
    void Build();
    norv::lib3d::node::Sprite* MakeFramePart(const char* name, const norv::String& frame);
    // Makes the text part and sizes the box to it.
    void LayOutText(float cw, float ch);
    void PlaceFrame(float cw, float ch);
    void PlaceArrow(float cw, float ch);
    void MoveParts(float dx, float dy);

    norv::String text_id_;
    norv::String font_;
    norv::math::Vector2<float> alignment_{0, 0};
    norv::math::Vector2<float> minimum_size_{0, 0};
    float width_ = 400;
    float height_ = 0;
    Padding padding_;
    Arrow arrow_;
    norv::lib3d::node::Node* content_ = nullptr;
    norv::math::Vector2<float> content_anchor_{0, 0};
    // Every part the box's layout moves, in order.
    std::vector<norv::lib3d::node::Node*> parts_;
    norv::TrackingPointer box_origin_;
};
