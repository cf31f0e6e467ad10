#pragma once
// One hint of a tutorial script: its scene, the conditions that show and
// hide it, and how it appears.

#include <memory>

#include "norv/lib3d/node/node.h"
#include "quobble/tutorial/tutorial_condition.h"

class Tutorial;

class TutorialHint {
public:
    // Takes the scene, which it deletes with itself.
    TutorialHint(int index, norv::lib3d::node::Node* scene, const norv::String& scene_name);
    ~TutorialHint();
    TutorialHint(const TutorialHint&) = delete;
    TutorialHint& operator=(const TutorialHint&) = delete;

    // Fades this hint out and next in (next at once with fast appear), then
    // shows next without its own fade.
    void ShowAndHidePrevious(Tutorial& tutorial, TutorialHint& next);

    // From 0 in file order.
    int GetIndex() const { return index_; }
    norv::lib3d::node::Node* GetScene() const { return scene_; }
    const norv::String& GetSceneName() const { return scene_name_; }

    std::unique_ptr<TutorialCondition> show_condition;
    std::unique_ptr<TutorialCondition> hide_condition;
    // Until first shown.
    bool pending = true;
    // Once gone from the screen after being shown: a click on its box hides
    // it before its hide condition moves the script past it.
    bool hidden = false;
    // The tutorial clock when shown.
    float show_time = 0;
    bool fast_appear = false;
    float minimum_time = 0;
    bool disable_on_endless_mana = false;
    bool disable_game_actions = false;

private:
    int index_;
    norv::lib3d::node::Node* scene_;
    norv::String scene_name_;
};
