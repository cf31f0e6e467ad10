/*
 * Opens and closes a panel at the click of a button: the panel slides between two positions while
 * it fades, and the button's icon turns. Toggle builds the animations and this object owns them,
 * outside the AnimationPlayer, so nothing moves unless the owner calls Update regularly.
 */
#include "quobble/menus/rollout_control.h"

#include <string>

#include "game/controls/button.h"
#include "game/screen_site.h"
#include "norv/lib3d/node/root_node.h"
#include "quobble/kit/fade_animation.h"
#include "quobble/kit/move_animation.h"
#include "quobble/kit/parallel_animation.h"
#include "quobble/kit/rotate_animation.h"
#include "quobble/kit/sine_in_easing.h"
#include "quobble/kit/sine_in_out_easing.h"
#include "quobble/kit/sine_out_easing.h"
#include "quobble/menus/menu_screen.h"
#include "quobble/screen/screen_parts.h"

namespace {

constexpr const char* rollout_control_where = "RolloutControl::RolloutControl";

// Takes the pointer by reference so that a finished animation is released in the member itself;
// null then means that nothing is running.
void AdvanceOrDrop(std::unique_ptr<BaseAnimation>& animation, float dt)
{
    if (animation == nullptr)
        return;
    animation->Update(dt);
    if (animation->IsFinished())
        animation.reset();
}

} // namespace

// The button can outlive this control, so its handler holds only a weak link to self_: once the
// control is destroyed, lock gives null and a click does nothing. As self_ stores this address,
// the object must not be moved.
RolloutControl::RolloutControl(game::ScreenSite& site, const norv::Atom& button_name, const norv::Atom& panel_name,
                               const norv::math::Vector3<float>& closed_position,
                               const norv::math::Vector3<float>& open_position)
    : closed_position_(closed_position), open_position_(open_position), self_(std::make_shared<RolloutControl*>(this))
{
    game::controls::Button& button = MenuScreen::GetButton(button_name, site);
    norv::lib3d::node::Node& root = *site.GetRootNode();
    const std::string button_node(button.GetNodeName().begin(), button.GetNodeName().end());
    button_node_ = &FindNode(root, button_node.c_str(), true, rollout_control_where);
    // The icon is the button node's first child and may be missing; Toggle then leaves out the
    // turn.
    if (!button_node_->get_children().empty())
        icon_ = button_node_->get_children().front();
    const std::string panel(panel_name.get_name().begin(), panel_name.get_name().end());
    panel_ = &FindNode(root, panel.c_str(), true, rollout_control_where);
    panel_->set_position(closed_position_);
    button.GetButtonImpl().Click.connect([self = std::weak_ptr<RolloutControl*>(self_)](game::controls::Control*) {
        if (const std::shared_ptr<RolloutControl*> alive = self.lock())
            (*alive)->Toggle();
    });
}

RolloutControl::~RolloutControl() = default;

// The state flips first, and what follows reads the new one. Movement and turn start from the
// present position and angle, so a click halfway reverses the panel without a jump, though the way
// back again takes the full Duration.
void RolloutControl::Toggle()
{
    open_ = !open_;
    auto move = std::make_unique<MoveAnimation>(panel_, Duration, panel_->get_position(),
                                                open_ ? open_position_ : closed_position_);
    if (open_)
        move->SetEasing(std::make_unique<SineOutEasing>());
    else
        move->SetEasing(std::make_unique<SineInEasing>());
    auto panel_animation = std::make_unique<ParallelAnimation>(panel_);
    panel_animation->Add(std::move(move));
    panel_animation->Add(std::make_unique<FadeAnimation>(panel_, Duration,
                                                         open_ ? FadeAnimation::FadeIn : FadeAnimation::FadeOut));
    panel_animation->Start();
    // Replaces and so destroys a slide still running, which keeps two of them from pulling at the
    // panel.
    panel_animation_ = std::move(panel_animation);

    if (icon_ == nullptr)
        return;
    auto turn = std::make_unique<RotateAnimation>(icon_, Duration, icon_->get_rotation().z, open_ ? OpenAngle : 0.0f);
    turn->SetEasing(std::make_unique<SineInOutEasing>());
    turn->Start();
    icon_animation_ = std::move(turn);
}

void RolloutControl::Update(float dt)
{
    AdvanceOrDrop(panel_animation_, dt);
    AdvanceOrDrop(icon_animation_, dt);
}
