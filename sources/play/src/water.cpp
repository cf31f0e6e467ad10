#include "quobble/play/water.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "norv/core/filesystem_string.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/sprite.h"
#include "quobble/kit/sizes.h"

namespace {

constexpr int WaveCount = 4;
// The steady rise stops here, times the scale.
constexpr float HighestSteadyLevel = 230.0f;
// Below this, times the scale, the bubbles would show under the field.
constexpr float LowestBubbles = 25.0f;
constexpr float BubblesDepth = 1.5f;
constexpr float BubblesLowest = 72.0f;
// Only a move of more than this re-places the scene.
constexpr float PlaceTolerance = 0.4f;

// The width one tile of a wave strip covers; 0 while its picture has no size
// or the strip does not tile.
float TileWidth(norv::lib3d::node::Node* wave)
{
    const auto* sprite = dynamic_cast<const norv::lib3d::node::Sprite*>(wave);
    if (sprite == nullptr || sprite->get_tile().x == 0)
        return 0;
    return static_cast<float>(sprite->get_width()) * sprite->get_scale().x / sprite->get_tile().x;
}

} // namespace

Water::Water(RefPointer<float> level, norv::lib3d::node::Node* root) : level_(std::move(level)), base_(*level_)
{
    norv::lib3d::node::Node* scene = norv::lib3d::node::create_from_resource(
        norv::Atom("WaterNode"), root, norv::FilesystemString("/data/decorations/water.scene", true));
    scene_.assign(scene);
    bubbles_ = scene->find_node(norv::Atom("Bubbles"), true);
    for (int i = 1; i <= WaveCount; ++i) {
        const std::string name = "Water" + std::to_string(i);
        if (norv::lib3d::node::Node* wave = scene->find_node(norv::Atom(name.c_str()), true))
            waves_.push_back(wave);
    }
    Place();
}

Water::~Water()
{
    delete GetScene();
}

norv::lib3d::node::Node* Water::GetScene() const
{
    return static_cast<norv::lib3d::node::Node*>(scene_.get());
}

void Water::SetParameters(float rise, float up_time, float down_time, float up_transition_time)
{
    rise_ = rise;
    up_time_ = up_time;
    down_time_ = down_time;
    up_transition_time_ = up_transition_time;
}

void Water::Update(float dt)
{
    if (GetScene() == nullptr)
        return;
    if (rise_ > 1)
        Rise(dt);
    ScrollWaves(dt);
}

void Water::Rise(float dt)
{
    timer_ += dt;
    float& level = *level_;
    if (up_transition_time_ > 1) {
        const float highest = HighestSteadyLevel * Sizes::Instance().GetScale();
        level = std::min(base_ + rise_ * timer_ / up_transition_time_, highest);
    } else {
        const float d = down_time_;
        const float u = up_time_;
        if (timer_ < d)
            level = base_;
        else if (timer_ < d + TransitionTime)
            level = base_ + rise_ * (timer_ - d) / TransitionTime;
        else if (timer_ < d + TransitionTime + u)
            level = base_ + rise_;
        else if (timer_ < d + 2 * TransitionTime + u)
            level = base_ + rise_ * (1 - (timer_ - d - TransitionTime - u) / TransitionTime);
        else
            timer_ -= d + u + 2 * TransitionTime;
    }
    if (std::fabs(level - GetScene()->get_position().y) > PlaceTolerance)
        Place();
}

void Water::ScrollWaves(float dt)
{
    const float scale = Sizes::Instance().GetScale();
    for (std::size_t i = 0; i < waves_.size(); ++i) {
        norv::lib3d::node::Node* wave = waves_[i];
        norv::math::Vector3<float> at = wave->get_position();
        at.x -= (30.0f + 22.0f * static_cast<float>(i)) * scale * dt;
        // One step back by a tile: the strip looks the same.
        const float width = TileWidth(wave);
        if (width > 0 && at.x < -width)
            at.x += width;
        wave->set_position(at);
    }
}

void Water::Place()
{
    if (GetScene() == nullptr)
        return;
    const float level = *level_;
    GetScene()->set_position({0, std::trunc(level) + 0.5f, 0});
    if (bubbles_ == nullptr)
        return;
    const float scale = Sizes::Instance().GetScale();
    // Shown again once the water is high enough, or water that starts low
    // would never show its bubbles.
    const bool shown = !(level < LowestBubbles * scale);
    bubbles_->set_visible(shown);
    if (shown)
        bubbles_->set_position({0, -std::max(BubblesLowest * scale, level), BubblesDepth});
}
