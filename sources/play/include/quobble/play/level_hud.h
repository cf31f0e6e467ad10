#pragma once
// What the level shows through the HUD: the score, the mana bar, the
// "+points", bonus and combo labels and the monsters bar.

#include <vector>

#include "norv/core/basic_string.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/node/text.h"
#include "norv/math/vector2.h"
#include "quobble/kit/instance_registry.h"

class Shape;

class LevelHud {
public:
    virtual ~LevelHud() = default;

    // The HUD on screen (the game screen's registers itself), or null: the
    // level's end places its bonus labels among the labels it shows.
    static LevelHud* Current()
    {
        return static_cast<LevelHud*>(InstanceRegistry::Slot(InstanceRegistry::TypeId<LevelHud>()));
    }
    // Where a label rising by rise from at appears; at itself for a HUD that
    // keeps no labels apart.
    virtual norv::math::Vector2<float> PlaceLabel(norv::lib3d::node::Text&, const norv::math::Vector2<float>& at,
                                                  float)
    {
        return at;
    }

    virtual void OnScoreChanged(int score) = 0;
    // Only for a level with mana. The bar calls Level::OnManaDanger and
    // Level::OnManaNotDanger as the mana enters and leaves its danger zone.
    virtual void OnManaChanged(float mana) = 0;
    virtual void ShowScore(const std::vector<Shape*>& chain, int points) = 0;
    virtual void ShowBonusText(const norv::math::Vector2<float>& position, const norv::WString& text) = 0;
    virtual void ShowCombo(const norv::math::Vector2<float>& position, int combo) = 0;
    virtual void ClearLog() = 0;

    // The monsters bar: enabled when the level has a star goal.
    virtual bool IsMonstersBarEnabled() const = 0;
    virtual int GetCollectedMonsters() const = 0;
    // Colour indices in collection order.
    virtual const std::vector<int>& GetCollectedColours() const = 0;
    virtual void OnMonsterCollected(Shape& monster) = 0;

    // The mana bar is in use (the level has mana).
    virtual bool HasManaBar() const = 0;
    virtual void OnBottleCollected(norv::lib3d::node::Node* bottle) = 0;
};
