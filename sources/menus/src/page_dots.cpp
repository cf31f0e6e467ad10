/*
 * Shows the pages of a scroll as a centred row of clickable dots with a marker over the current
 * one. Clicks, Previous and Next only tell the scroll which page to go to; the marker moves
 * separately, through PlaceActive at once or MoveActive with an animation. With fewer than two
 * pages there are no dots and the arrows are left untouched.
 */
#include "quobble/menus/page_dots.h"

#include <memory>

#include "game/controls/button.h"
#include "game/controls/scroll.h"
#include "game/screen_site.h"
#include "linked_button.h"
#include "norv/lib3d/node/root_node.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/move_animation.h"
#include "quobble/kit/scale_animation.h"
#include "quobble/kit/sequence_animation.h"
#include "quobble/kit/sizes.h"
#include "quobble/screen/screen_parts.h"

namespace {

using norv::lib3d::node::Node;
using Vector3 = norv::math::Vector3<float>;

constexpr float dot_spacing = 60.0f;
constexpr float arrow_distance = 100.0f;
// "DotActive" lies this far in front of its dot: at one depth the two would
// be drawn in an order of the textures' making, not the marker over the dot.
constexpr float active_lead = 0.1f;

void PlaceX(Node& node, float x)
{
    Vector3 position = node.get_position();
    position.x = x;
    node.set_position(position);
}

} // namespace

// The dots' click handlers keep this pointer, while the screen's control collection owns the
// buttons, so the object must stay at its address as long as they can be clicked.
PageDots::PageDots(game::ScreenSite& site, game::controls::ScrollImpl& scroll, int page_count, const char* where)
    : scroll_(scroll), page_count_(page_count)
{
    Node& root = *site.GetRootNode();
    active_ = &FindNode(root, "DotActive", true, where);
    Node& dot = FindNode(root, "Dot", true, where);
    if (page_count_ < 2) {
        dot.set_visible(false);
        active_->set_visible(false);
        return;
    }
    const Sizes& sizes = Sizes::Instance();
    // Centres the row: four pages give 1.5, so the dots stand at -90, -30, 30 and 90, times the
    // scale, from the middle of the field.
    const float middle = static_cast<float>(page_count_ - 1) * 0.5f;
    for (int page = 0; page < page_count_; ++page) {
        // The scene's own dot serves as page 0; the others are duplicates that differ from it in
        // x.
        Node& node = page == 0 ? dot : *dot.duplicate();
        PlaceX(node, (static_cast<float>(page) - middle) * dot_spacing * sizes.GetScale() +
                         sizes.GetGameFieldWidth() * 0.5f);
        dots_.push_back(&node);
        AddLinkedButton(site, node).GetButtonImpl().Click.connect(
            [this, page](game::controls::Control*) { scroll_.SetPage({page, 0}, true); });
    }
    Node& left = FindNode(root, "ButtonLeft", true, where);
    Node& right = FindNode(root, "ButtonRight", true, where);
    left.set_visible(true);
    right.set_visible(true);
    PlaceX(left, dots_.front()->get_position().x - arrow_distance);
    PlaceX(right, dots_.back()->get_position().x + arrow_distance);
}

// Throws when the page has no dot, which with fewer than two pages is the case for any page;
// GetActivePosition and PlaceActive share this limit.
norv::math::Vector3<float> PageDots::GetPosition(int page) const
{
    return dots_.at(static_cast<std::size_t>(page))->get_position();
}

norv::math::Vector3<float> PageDots::GetActivePosition(int page) const
{
    Vector3 position = GetPosition(page);
    position.z -= active_lead;
    return position;
}

void PageDots::PlaceActive(int page)
{
    active_->set_position(GetActivePosition(page));
}

void PageDots::Previous()
{
    const int page = scroll_.GetCurrentPage().x;
    if (page > 0)
        scroll_.SetPage({page - 1, 0}, true);
}

// Stops at the last page, as Previous stops at 0; neither wraps round.
void PageDots::Next()
{
    const int page = scroll_.GetCurrentPage().x;
    if (page < page_count_ - 1)
        scroll_.SetPage({page + 1, 0}, true);
}

void PageDots::MoveActive(int page)
{
    if (page < 0 || page >= static_cast<int>(dots_.size()))
        return;
    static const norv::Atom name("DotAnimation");
    const Vector3 target = GetActivePosition(page);
    const Vector3 small{0.4f, 0.4f, 1.0f};
    // Shrink, jump across and grow take 0.1 + 0.05 + 0.1 = 0.25 seconds. The first step begins at
    // the present scale, so a marker caught half shrunk does not jump in size.
    auto animation = std::make_unique<SequenceAnimation>(
        std::make_unique<ScaleAnimation>(active_, 0.1f, active_->get_scale(), small),
        std::make_unique<MoveAnimation>(active_, 0.05f, active_->get_position(), target),
        std::make_unique<ScaleAnimation>(active_, 0.1f, small, Vector3{1.0f, 1.0f, 1.0f}));
    AnimationPlayer::Instance().Add(active_, std::move(animation), name);
}
