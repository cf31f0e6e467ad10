#pragma once
// The HUD's mana bar: a fill that follows the level's mana with a counting
// "%d/100" label, a danger look and music at 15 or less, a highlight when
// the mana drops, the player's mana points beside the bottle (a turned "8"
// when endless), pouring those points into the level, and a collected
// bottle flying into the bar.

#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"
#include "quobble/play/level_parameters.h"

class ManaBar {
public:
    static constexpr float DangerMana = 15;
    // Points from here on are endless mana.
    static constexpr int EndlessPoints = 100000;

    // Hides "ManaBar" when the level has no mana ("levelEnergy" 0 or less);
    // otherwise finds its parts (throwing norv::Gluck naming a missing one,
    // as for "ManaBar" itself) and shows the points.
    ManaBar(const LevelParameters& parameters, norv::lib3d::node::Node* root);
    ManaBar(const ManaBar&) = delete;
    ManaBar& operator=(const ManaBar&) = delete;

    // The level's mana, bound while the level has mana.
    void OnManaChanged(const float& mana);
    void SetShownMana(float mana);
    void ShowPoints(const int& points);
    // Stops a running points count and shows the current player's points.
    void RefreshPoints();
    // The current player's points into the level's mana.
    void Pour(int amount);
    void OnBottleCollected(norv::lib3d::node::Node* bottle);

    // The level has mana and the bar is in use.
    bool IsShown() const { return shown_; }
    bool IsInDanger() const { return danger_; }
    float GetShownMana() const { return shown_mana_; }

private:
    // The level hears of the crossing, the music follows and the bar changes
    // its look.
    void EnterDanger();
    void LeaveDanger();

    norv::lib3d::node::Sprite* bar_ = nullptr;
    norv::lib3d::node::Sprite* slider_ = nullptr;
    norv::lib3d::node::Sprite* bottle_ = nullptr;
    norv::lib3d::node::Text* mana_label_ = nullptr;
    norv::lib3d::node::Text* points_label_ = nullptr;
    norv::lib3d::node::Sprite* points_bar_ = nullptr;
    float shown_mana_ = 0;
    bool shown_ = false;
    bool danger_ = false;
};
