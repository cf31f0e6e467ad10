#pragma once
// What the game animation tests share: a scene root to hang nodes on, the
// player and the cache reset after each case, and an animation that logs
// what happens to it ("a start", "a update", "a finish", "a deleted") and
// runs a hook from its start and its update.

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "norv/animate/soul.h"
#include "norv/core/atom.h"
#include "norv/lib3d/node/node.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/base_animation.h"
#include "quobble/kit/shared_animations.h"

namespace game_animation_testing {

using Log = std::vector<std::string>;

inline std::string text(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

inline std::string text(const norv::math::Vector3<float>& value)
{
    return text(value.x) + " " + text(value.y) + " " + text(value.z);
}

// A scene node that holds "Transparency" and "SpecularLevel" (0 at first)
// and counts their writes.
class PropertyNode : public norv::lib3d::node::Node {
public:
    PropertyNode(const char* name, Node* parent) : Node(norv::Atom(name), parent) {}

    bool change_attribute(const norv::Atom& name, double value) override
    {
        if (!knows(name))
            return Node::change_attribute(name, value);
        values_[name.get_index()] = value;
        ++writes;
        return true;
    }
    bool get_attribute(const norv::Atom& name, double& value) override
    {
        if (!knows(name))
            return Node::get_attribute(name, value);
        value = values_[name.get_index()];
        return true;
    }
    using Node::change_attribute;
    using Node::get_attribute;

    double value(const char* name) { return values_[norv::Atom(name).get_index()]; }
    // Position, rotation, scale, transparency and specular level.
    std::string state()
    {
        return "P=" + text(get_position()) + " R=" + text(get_rotation()) + " S=" + text(get_scale()) +
               " T=" + text(value("Transparency")) + " L=" + text(value("SpecularLevel"));
    }

    int writes = 0;

private:
    static bool knows(const norv::Atom& name) { return name == "Transparency" || name == "SpecularLevel"; }

    std::map<int, double> values_;
};

class ScriptedAnimation : public BaseAnimation {
public:
    ScriptedAnimation(const void* target, std::string label, Log& log, float duration = 1.0f)
        : BaseAnimation(duration), target_(target), label_(std::move(label)), log_(log)
    {
    }
    ~ScriptedAnimation() override { log_.push_back(label_ + " deleted"); }

    const void* GetTarget() const override { return target_; }
    void Apply(float progress) override { progress_ = progress; }
    void Start() override
    {
        log_.push_back(label_ + " start");
        if (on_start)
            on_start();
    }
    void Update(float dt) override
    {
        log_.push_back(label_ + " update");
        BaseAnimation::Update(dt);
        if (on_update)
            on_update();
    }
    void OnFinished() override
    {
        log_.push_back(label_ + " finish");
        BaseAnimation::OnFinished();
    }

    float progress() const { return progress_; }

    std::function<void()> on_start;
    std::function<void()> on_update;

private:
    const void* target_;
    std::string label_;
    Log& log_;
    float progress_ = -1.0f;
};

class GameAnimationTest : public testing::Test {
protected:
    ~GameAnimationTest() override
    {
        AnimationPlayer::Reset();
        SharedAnimations::Reset();
    }

    static AnimationPlayer& player() { return AnimationPlayer::Instance(); }

    // The log and the nodes outlive the player's animations.
    Log log;
    norv::animate::Soul::Creator souls;
    norv::lib3d::node::Node root{norv::Atom("root"), nullptr};
};

} // namespace game_animation_testing
