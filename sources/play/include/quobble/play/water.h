#pragma once
// The water of a level: the scene "WaterNode" under the root, following the
// shared water level, which either rises steadily or cycles low, rising,
// high and falling, while its wave strips scroll left.

#include <vector>

#include "norv/core/trackable.h"
#include "norv/lib3d/node/node.h"
#include "quobble/kit/ref_pointer.h"

class Water {
public:
    // Seconds the water takes to rise or to fall within a cycle.
    static constexpr float TransitionTime = 2.0f;

    // Loads the scene under root and places it at the level's height.
    Water(RefPointer<float> level, norv::lib3d::node::Node* root);
    // Deletes the scene unless it is gone already.
    ~Water();
    Water(const Water&) = delete;
    Water& operator=(const Water&) = delete;

    // The level's water parameters: the rise in field pixels, the times in
    // seconds. An up transition time above 1 makes the rise steady.
    void SetParameters(float rise, float up_time, float down_time, float up_transition_time);
    void Update(float dt);
    // The scene at the level; the bubbles follow it, hidden near the bottom.
    void Place();

    float GetLevel() const { return *level_; }
    norv::lib3d::node::Node* GetScene() const;
    norv::lib3d::node::Node* GetBubbles() const { return bubbles_; }
    const std::vector<norv::lib3d::node::Node*>& GetWaves() const { return waves_; }

private:
    void Rise(float dt);
    void ScrollWaves(float dt);

    norv::TrackingPointer scene_;
    norv::lib3d::node::Node* bubbles_ = nullptr;
    std::vector<norv::lib3d::node::Node*> waves_;
    RefPointer<float> level_;
    float base_;
    float rise_ = 0;
    float up_time_ = 0;
    float down_time_ = 0;
    float up_transition_time_ = 0;
    float timer_ = 0;
};
