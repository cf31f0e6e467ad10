#pragma once
// A HUD that shows nothing but keeps what the level's rules read: the
// monsters bar's enabled flag (the level has a star goal), its count and
// colours, and the mana bar's danger zone (15 or less), which it reports to
// the level as the real bar does.

#include <memory>
#include <vector>

#include "quobble/play/level_hud.h"

class Level;
struct LevelParameters;

class LevelHudStandIn : public LevelHud {
public:
    static constexpr float DangerMana = 15;

    LevelHudStandIn(Level& level, int star_goal, bool has_mana);
    // The HUD of a level with no HUD of its own (a LevelServices::make_hud).
    static std::unique_ptr<LevelHud> Make(Level& level, norv::lib3d::node::Node* root,
                                          const LevelParameters& parameters);

    void OnScoreChanged(int score) override { score_ = score; }
    void OnManaChanged(float mana) override;
    void ShowScore(const std::vector<Shape*>&, int) override {}
    void ShowBonusText(const norv::math::Vector2<float>&, const norv::WString&) override {}
    void ShowCombo(const norv::math::Vector2<float>&, int) override {}
    void ClearLog() override {}
    bool IsMonstersBarEnabled() const override { return star_goal_ != 0; }
    int GetCollectedMonsters() const override { return static_cast<int>(colours_.size()); }
    // Counted up to the goal, with the monster's colour.
    void OnMonsterCollected(Shape& monster) override;
    bool HasManaBar() const override { return has_mana_; }
    void OnBottleCollected(norv::lib3d::node::Node*) override {}

    int GetScore() const { return score_; }
    const std::vector<int>& GetCollectedColours() const override { return colours_; }
    bool IsInDanger() const { return danger_; }

private:
    Level& level_;
    int star_goal_;
    bool has_mana_;
    int score_ = 0;
    std::vector<int> colours_;
    bool danger_ = false;
};
