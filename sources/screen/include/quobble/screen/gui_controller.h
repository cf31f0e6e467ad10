#pragma once
// The HUD of a level: the counting score, the "+points", bonus and combo
// labels that rise from the field (placed and timed by RisingLabels), and the
// mana and monsters bars it owns.
// Made by the level at its start from the screen's root node; registered in
// the instance registry so that shapes reach the bars without a pointer.

#include <memory>
#include <vector>

#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/text.h"
#include "quobble/play/level_hud.h"
#include "quobble/play/level_parameters.h"
#include "quobble/play/rising_labels.h"

class ManaBar;
class MonstersBar;

class GUIController : public LevelHud {
public:
    // Registers itself as the current controller once made. Throws
    // norv::Gluck naming the first node it needs and cannot find (the bars'
    // own, then "score_label", "added_score" and "BonusLabel"); the trail
    // scene's errors pass through. "ShuffleLabel" and "LogLabel" may be
    // missing.
    GUIController(norv::lib3d::node::Node* root, const LevelParameters& parameters);
    // Leaves the current controller unset when it was this one. Its counts
    // call back into it and its bars: the animations are dropped first (the
    // level's end does).
    ~GUIController() override;
    GUIController(const GUIController&) = delete;
    GUIController& operator=(const GUIController&) = delete;

    // The controller of the running level, or null.
    static GUIController* Current();

    // LevelHud
    void OnScoreChanged(int score) override;
    void OnManaChanged(float mana) override;
    void ShowScore(const std::vector<Shape*>& chain, int points) override;
    void ShowBonusText(const norv::math::Vector2<float>& position, const norv::WString& text) override;
    void ShowCombo(const norv::math::Vector2<float>& position, int combo) override;
    void ClearLog() override;
    bool IsMonstersBarEnabled() const override;
    int GetCollectedMonsters() const override;
    const std::vector<int>& GetCollectedColours() const override;
    void OnMonsterCollected(Shape& monster) override;
    bool HasManaBar() const override;
    void OnBottleCollected(norv::lib3d::node::Node* bottle) override;

    ManaBar& GetManaBar() { return *mana_bar_; }
    MonstersBar& GetMonstersBar() { return *monsters_bar_; }
    const LevelParameters& GetParameters() const { return *parameters_; }
    norv::lib3d::node::Node* GetRoot() const { return root_; }
    int GetShownScore() const { return shown_score_; }
    // Writes the score label when the value is a new one.
    void SetShownScore(int& score);
    // Where a label rising by rise from at appears (RisingLabels::Place).
    norv::math::Vector2<float> PlaceLabel(norv::lib3d::node::Text& label, const norv::math::Vector2<float>& at,
                                          float rise) override;

private:
    norv::lib3d::node::Node* root_;
    std::unique_ptr<ManaBar> mana_bar_;
    std::unique_ptr<MonstersBar> monsters_bar_;
    norv::lib3d::node::Text* score_label_ = nullptr;
    norv::lib3d::node::Text* added_score_ = nullptr;
    norv::lib3d::node::Text* bonus_label_ = nullptr;
    int shown_score_ = 0;
    norv::lib3d::node::Node* win_label_ = nullptr;
    norv::lib3d::node::Node* lose_label_ = nullptr;
    norv::lib3d::node::Node* shuffle_label_ = nullptr;
    norv::lib3d::node::Text* log_label_ = nullptr;
    const LevelParameters* parameters_;
    RisingLabels labels_;
};
