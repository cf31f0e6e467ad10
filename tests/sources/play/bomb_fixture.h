#pragma once
// What the bomb and lightning tests share: still level files with bombs,
// and a level started with its shapes linked.

#include <string>
#include <utility>
#include <vector>

#include "level_fixture.h"

namespace bomb_testing {

using namespace level_testing;

// A bomb of the colour at a field point.
inline Item Bomb(float x, float y, int colour = 0)
{
    return {"Powerup", "data/monsters/m/LightningPowerup/" + std::to_string(colour), x, y};
}

// Shapes on a still field.
inline LevelFile Still(std::vector<Item> shapes, int energy = 100)
{
    LevelFile file;
    file.shapes = std::move(shapes);
    file.properties = StillField(energy);
    return file;
}

class BombFixture : public LevelFixture {
protected:
    // Starts the level, lets the shapes link and forgets what that logged.
    Level& Play(const LevelFile& file)
    {
        Level& level = Start(file);
        Frame();
        log().clear();
        partners_.effects.clear();
        return level;
    }
};

} // namespace bomb_testing
