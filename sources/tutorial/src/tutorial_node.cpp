/*
 * Builds a hint's text box: a frame of nine pictures around a text, with optional extra content
 * and an arrow. Parsing only collects settings, through small adapter objects for the child
 * elements, and OnEndNode then builds everything in one go. The text is measured first, since the
 * box takes its size from it; the frame is fitted to that size, and the whole is shifted so that
 * the node's origin lies at the aligned point or, with an arrow, at the arrow's anchor.
 */
#include "quobble/tutorial/tutorial_node.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/core/string_table.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"
#include "norv/lib3d/node/text_layout_params.h"
#include "norv/xml/stream_resource.h"
#include "quobble/tutorial/tutorial_frame_atlas.h"

namespace {

using norv::lib3d::node::Node;
using norv::lib3d::node::Sprite;
using norv::lib3d::node::Text;
using Vector2 = norv::math::Vector2<float>;
using Vector3 = norv::math::Vector3<float>;

using norv::animate::read_finite;

// Leaves the target unchanged when the text does not read or a part is not finite.
bool ReadVector(const norv::String& text, Vector2* target)
{
    Vector2 value;
    if (!norv::converter::convert(text, &value) || !std::isfinite(value.x) || !std::isfinite(value.y))
        return false;
    *target = value;
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// One whole word as an int: an optional sign and digits, within range.
bool ReadInt(const char* first, const char* last, int* target)
{
    // from_chars accepts a minus sign but no plus, so a plus is stepped over first.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, *target);
    // The word must be used up to its end: "12px" reads 12 but is refused.
    return error == std::errc() && end == last;
}

// Left, bottom, right, top; the ones missing keep their value and words
// after the fourth are not read.
bool ReadPadding(const norv::String& text, TutorialNode::Padding* padding)
{
    // "4 8" sets left to 4 and bottom to 8 and keeps right and top. A bad word fails the whole
    // attribute, though the sides before it are already written.
    int* const order[] = {&padding->left, &padding->bottom, &padding->right, &padding->top};
    const char* p = text.begin();
    for (int* side : order) {
        while (p != text.end() && IsBlank(*p))
            ++p;
        if (p == text.end())
            return true;
        const char* word = p;
        while (p != text.end() && !IsBlank(*p))
            ++p;
        if (!ReadInt(word, p, side))
            return false;
    }
    return true;
}

// A child element that carries its value in a "Value" attribute.
class ValueElement : public norv::xml::ObjectANSI {
public:
    explicit ValueElement(std::function<bool(const norv::String&)> read) : read_(std::move(read)) {}

    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name, const norv::String& value) override
    {
        return name == "Value" && read_(value);
    }

private:
    std::function<bool(const norv::String&)> read_;
};

class ArrowElement : public norv::xml::ObjectANSI {
public:
    explicit ArrowElement(TutorialNode::Arrow& arrow) : arrow_(arrow) {}

    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name, const norv::String& value) override
    {
        if (name == "Type")
            return norv::converter::convert(value, &arrow_.type);
        if (name == "SideWidth")
            return read_finite(value, &arrow_.side_width);
        if (name == "X")
            return read_finite(value, &arrow_.x);
        if (name == "Anchor")
            return ReadVector(value, &arrow_.anchor);
        return false;
    }

private:
    TutorialNode::Arrow& arrow_;
};

// The "Content" element: a plain node's element with an "Anchor" of its own.
class ContentElement : public norv::xml::ObjectANSI {
public:
    // The parser talks to this adapter in place of the node, so nested nodes and the end of the
    // element must be passed on for the content to be finished like any other node.
    ContentElement(Node& node, Vector2& anchor) : node_(node), anchor_(anchor) {}

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override
    {
        if (name == "Anchor")
            return ReadVector(value, &anchor_);
        return node_.OnAttribute(parser, name, value);
    }
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override
    {
        return node_.OnNode(parser, name);
    }
    bool OnEndNode(norv::xml::StreamResourceImpl& parser) override { return node_.OnEndNode(parser); }

private:
    Node& node_;
    Vector2& anchor_;
};

// The frame's pieces: their part names and atlas frames, in the order they
// are made.
enum FramePart { fill, corner_lb, corner_lt, corner_rb, corner_rt, side_b, side_t, side_r, side_l };
// The rows must stay in the order of FramePart: Build makes the pieces in this order, and
// PlaceFrame finds them by the enum's values.
const char* const frame_parts[][2] = {
    {"Fill", "fill"},         {"CornerLB", "cornerLB"}, {"CornerLT", "cornerLT"},
    {"CornerRB", "cornerRB"}, {"CornerRT", "cornerRT"}, {"SideB", "sideB"},
    {"SideT", "sideT"},       {"SideR", "sideR"},       {"SideL", "sideL"},
};

// A wrap width far outside int is no width the text could have.
int WrapWidth(double width)
{
    // Converting a double outside int's range is undefined, so the value is clamped before the
    // cast.
    return static_cast<int>(std::clamp(width, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

void MoveBy(Node& node, float dx, float dy)
{
    const Vector3& at = node.get_position();
    node.set_position({at.x + dx, at.y + dy, at.z});
}

void PlaceAt(Node& node, float x, float y)
{
    node.set_position({x, y, node.get_position().z});
}

// A size of 0 leaves the picture's own.
void Size(Sprite& sprite, float width, float height)
{
    if (width != 0)
        sprite.set_width(width);
    if (height != 0)
        sprite.set_height(height);
}

} // namespace

TutorialNode::TutorialNode(const norv::Atom& name, Node* parent) : Node(name, parent)
{
    set_type_name(type());
    // Loads the atlas now, so that a broken one fails when the node is created and not in the
    // middle of Build.
    TutorialFrameAtlas::Get();
}

// The engine part and its children only: a clone never builds again.
TutorialNode::TutorialNode(const TutorialNode& other)
    : norv::xml::Object(other), norv::animate::Soul(other), Node(other)
{
}

const norv::Atom& TutorialNode::type()
{
    static const norv::Atom name("TutorialNode");
    return name;
}

const norv::Atom& TutorialNode::get_type() const
{
    return type();
}

Node* TutorialNode::clone() const
{
    return new TutorialNode(*this);
}

// Null until Build has assigned it, and in a clone, which does not build; FindFrameBox then
// reports no box.
Node* TutorialNode::GetBoxOrigin() const
{
    return dynamic_cast<Node*>(box_origin_.get());
}

bool TutorialNode::OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                               const norv::String& value)
{
    if (name == "TextId")
        return norv::converter::convert(value, &text_id_);
    if (name == "Font")
        return norv::converter::convert(value, &font_);
    if (name == "Width")
        return read_finite(value, &width_);
    return Node::OnAttribute(parser, name, value);
}

// Each adapter lives just for its ParseObject call and writes straight into this node's fields,
// which Build reads later.
bool TutorialNode::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "Alignment" || name == "MinimumSize") {
        Vector2& target = name == "Alignment" ? alignment_ : minimum_size_;
        ValueElement element([&target](const norv::String& value) { return ReadVector(value, &target); });
        return parser.ParseObject(element);
    }
    if (name == "Padding") {
        ValueElement element([this](const norv::String& value) { return ReadPadding(value, &padding_); });
        return parser.ParseObject(element);
    }
    if (name == "Arrow") {
        ArrowElement element(arrow_);
        return parser.ParseObject(element);
    }
    if (name == "Content") {
        // Made as a child straight away, so that its element can fill it. Build moves it into
        // place once the size of the box is known.
        content_ = new Node(norv::Atom("Content"), this);
        content_anchor_ = {0, 0};
        ContentElement element(*content_, content_anchor_);
        return parser.ParseObject(element);
    }
    return Node::OnNode(parser, name);
}

// The text, padding and content are known only at the end of the element, so the box is built
// here. A child named "Fill" shows that the frame exists already. content_ matters only up to this
// point and is cleared.
bool TutorialNode::OnEndNode(norv::xml::StreamResourceImpl& parser)
{
    const norv::Atom built("Fill");
    const Children& children = get_children();
    if (std::none_of(children.begin(), children.end(), [&](Node* child) { return child->get_name() == built; }))
        Build();
    content_ = nullptr;
    return Node::OnEndNode(parser);
}

// The anchor at the lower-left corner lets PlaceFrame give each piece's position as that corner.
Sprite* TutorialNode::MakeFramePart(const char* name, const norv::String& frame)
{
    auto* part = new Sprite(norv::Atom(name), this);
    part->set_atlas_frame(norv::FilesystemString(TutorialFrameAtlas::file_name, true), norv::Atom(frame));
    part->set_anchor({0, 0});
    return part;
}

// The order matters. The nine frame pieces go into parts_ first, so that the enum can index them,
// and the text and content follow. LayOutText settles width_ and height_, which the later steps
// use. The arrow comes last because it shifts the finished box.
void TutorialNode::Build()
{
    const Vector2 corner = TutorialFrameAtlas::Get().GetCornerSize();
    parts_.clear();
    for (const auto& [name, frame] : frame_parts)
        parts_.push_back(MakeFramePart(name, frame));
    box_origin_.assign(parts_[corner_lb]);
    LayOutText(corner.x, corner.y);
    PlaceFrame(corner.x, corner.y);
    // Puts the aligned point of the box on the node's origin. For a box of 200 by 80, an alignment
    // of (0.5, 0) moves the parts by -100 and 0, so the origin is at the middle of the bottom
    // edge.
    MoveParts(-alignment_.x * width_, -alignment_.y * height_);
    // The content has already moved with the box. Its anchor adds a share of the box's size: 0.5
    // across a width of 200 puts it 100 further right.
    if (content_ != nullptr)
        MoveBy(*content_, content_anchor_.x * width_, content_anchor_.y * height_);
    if (!arrow_.type.empty())
        PlaceArrow(corner.x, corner.y);
    parts_.clear();
}

// On entry width_ is the width the scene asks for and sets where the text wraps. On return width_
// and height_ are those of the real box, which may be narrower than asked but not below the
// minimum size.
void TutorialNode::LayOutText(float cw, float ch)
{
    auto* text = new Text(norv::Atom("Text"), this);
    if (!font_.empty())
        text->set_font(font_);
    text->set_text(norv::strings::get(text_id_), false);
    // Summed as doubles, because adding int paddings of extreme size could overflow.
    const double left = padding_.left;
    const double right = padding_.right;
    const double top = padding_.top;
    const double bottom = padding_.bottom;
    // A width of 300 with paddings of 10 and corners 16 wide leaves 300 - 20 - 32 = 248 for the
    // text. If the text then measures 200, the box becomes 200 + 20 + 32 = 252 wide.
    text->set_max_width(WrapWidth(width_ - left - right - 2.0 * cw));
    text->set_alignment(norv::lib3d::node::TextLayoutParams::LEFT);
    text->set_valignment(norv::lib3d::node::TextLayoutParams::BOTTOM_BLOCK);
    text->set_position({static_cast<float>(left + cw), static_cast<float>(bottom + ch), -0.1f});
    parts_.push_back(text);
    if (content_ != nullptr)
        parts_.push_back(content_);

    const double w = text->get_text_width(text->get_text()) + right + left + 2.0 * cw;
    const double h = text->get_text_height() + top + bottom + 2.0 * ch;
    width_ = std::max(static_cast<float>(w), minimum_size_.x);
    height_ = std::max(static_cast<float>(h), minimum_size_.y);
}

// The corners keep their size while the fill and the sides stretch between them. For a box of 252
// by 100 with corners of 16, the fill is 220 by 68 at (16, 16), and the right side starts at x
// 236.
void TutorialNode::PlaceFrame(float cw, float ch)
{
    const float w = width_;
    const float h = height_;
    // The cast holds for the enum's values: the first nine parts are sprites from MakeFramePart,
    // and the text and content come after them.
    auto part = [this](FramePart index) -> Sprite& { return static_cast<Sprite&>(*parts_[index]); };
    part(corner_lb).set_position({0, 0, 0});
    part(corner_lt).set_position({0, h - ch, 0});
    part(corner_rb).set_position({w - cw, 0, 0});
    part(corner_rt).set_position({w - cw, h - ch, 0});
    PlaceAt(part(fill), cw, ch);
    Size(part(fill), w - 2 * cw, h - 2 * ch);
    PlaceAt(part(side_b), cw, 0);
    Size(part(side_b), w - 2 * cw, 0);
    PlaceAt(part(side_t), cw, h - ch);
    Size(part(side_t), w - 2 * cw, 0);
    PlaceAt(part(side_r), w - cw, ch);
    Size(part(side_r), 0, h - 2 * ch);
    PlaceAt(part(side_l), 0, ch);
    Size(part(side_l), 0, h - 2 * ch);
}

// Moves the box rather than the arrow, so that the arrow's anchor stays on the node's origin, the
// point the scene places. X slides the arrow along the box's inner width, from 0 at one end to 1
// at the other.
void TutorialNode::PlaceArrow(float cw, float ch)
{
    const Vector2 size = TutorialFrameAtlas::Get().GetSize(arrow_.type);
    const float inner = width_ - 2 * cw;
    const float along = (inner - arrow_.side_width) * arrow_.x;
    const float shift = alignment_.x > 0.5f ? arrow_.anchor.x * size.x - cw
                                            : arrow_.side_width - arrow_.anchor.x * size.x + cw;
    // Take an inner width of 220, a side width of 20, X 0.5, corners of 16 and an anchor 15 into
    // the arrow picture. Alignment 0 gives 0 - 100 - 21 = -121 and alignment 1 gives 220 - 100 + 1
    // = 121, so the two boxes mirror each other.
    const float dx = alignment_.x * inner - along - shift;
    // The box moves away by the arrow's height less one corner, so the arrow overlaps the border:
    // a height of 40 with corners of 16 moves it by 24.
    const float dy = (size.y - ch) * (alignment_.y < 0.5f ? 1.0f : -1.0f);
    MoveParts(dx, dy);

    // Made after the move and not added to parts_, so it stays at the origin.
    Sprite* arrow = MakeFramePart("Arrow", arrow_.type);
    arrow->set_position({0, 0, -0.1f});
    arrow->set_anchor(arrow_.anchor);
    // Mirrored toward the box.
    arrow->set_scale({alignment_.x >= 0.5f ? 1.0f : -1.0f, alignment_.y <= 0.5f ? 1.0f : -1.0f, 1});
    arrow->set_filter_texture(false);
}

void TutorialNode::MoveParts(float dx, float dy)
{
    for (Node* part : parts_)
        MoveBy(*part, dx, dy);
}
