/*
 * Implements a clickable control whose look follows a set of named animation states. Press and
 * enter select "up", release and leave select "normal", and a disabled button ignores all four for
 * its state. The animations run on the node the button names, so that name has to be resolved
 * before a "States" element is parsed.
 */
#include "game/controls/button.h"

#include "norv/core/gluck.h"
#include "norv/lib3d/node/node.h"
#include "norv/xml/stream_resource.h"

namespace game::controls {

namespace {

const norv::Atom& normal_state()
{
    static const norv::Atom atom("normal");
    return atom;
}

const norv::Atom& up_state()
{
    static const norv::Atom atom("up");
    return atom;
}

const norv::Atom& disable_state()
{
    static const norv::Atom atom("disable");
    return atom;
}

} // namespace

Button::Button() : impl_(std::make_unique<ButtonImpl>(*this)) {}

Button::~Button() = default;

const norv::Atom& Button::TypeName()
{
    static const norv::Atom atom("Button");
    return atom;
}

ControlImpl* Button::GetImpl()
{
    return impl_.get();
}

ButtonImpl::ButtonImpl(Button& facade) : ControlImpl(facade) {}

ButtonImpl::~ButtonImpl() = default;

bool ButtonImpl::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "States")
        return parser.ParseObject(states_);
    return ControlImpl::OnNode(parser, name);
}

void ButtonImpl::Update(double dt)
{
    // The animation may move the bound node, so it advances before the base class reads the node
    // for the hit area.
    states_.Advance(dt);
    ControlImpl::Update(dt);
}

void ButtonImpl::OnNodeNameChanged()
{
    // This binds the node only for a linked button. The lookup below runs for every button,
    // because the animations need their root either way.
    ResolveNode();
    norv::lib3d::node::Node* root = GetFacade().GetRootNode();
    norv::lib3d::node::Node* node = root == nullptr ? nullptr : root->find_node(norv::Atom(GetNodeName()), true);
    if (node == nullptr)
        throw norv::Gluck("game::controls::ButtonImpl::OnNodeNameChanged",
                          "Failed to find node \"" + GetNodeName() + "\"");
    states_.SetAnimationRoot(node);
}

void ButtonImpl::SetEnabled(bool enabled)
{
    // A button without a state of that name keeps its current animation, as SetState ignores
    // unknown names.
    states_.SetState(enabled ? normal_state() : disable_state());
    GetFacade().SetEnabledFlag(enabled);
}

void ButtonImpl::SetClickArea(float x, float y, float width, float height)
{
    click_area_[0] = x;
    click_area_[1] = y;
    click_area_[2] = width;
    click_area_[3] = height;
}

void ButtonImpl::OnPointerAction(const Position& position)
{
    if (!GetFacade().IsEnabled())
        return;
    const float x = click_area_[0];
    const float y = click_area_[1];
    // Both edges count as inside: with x 10 and width 100, positions 10 to 110 pass.
    if (position.x < x || position.x > x + click_area_[2] || position.y < y || position.y > y + click_area_[3])
        return;
    PositionalClick.emit(&GetFacade(), position.x, position.y);
    Click.emit(&GetFacade());
}

void ButtonImpl::OnPress(const Position&)
{
    if (GetFacade().IsEnabled())
        states_.SetState(up_state());
    // Emitted for a disabled button too, unlike the clicks.
    Press.emit();
}

void ButtonImpl::OnRelease(const Position&)
{
    if (GetFacade().IsEnabled())
        states_.SetState(normal_state());
    Release.emit();
}

void ButtonImpl::OnEnter()
{
    if (GetFacade().IsEnabled())
        states_.SetState(up_state());
}

void ButtonImpl::OnLeave()
{
    if (GetFacade().IsEnabled())
        states_.SetState(normal_state());
}

} // namespace game::controls
