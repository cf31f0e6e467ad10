// The factory: a level file's shape record becomes the shape its asset name
// describes, split at '/', '-' and '\': the fourth piece is the kind word,
// the fifth a number (the colour, or the stone's number), and a sixth, when
// it is the last, a category that alone decides.

#include <memory>
#include <vector>

#include "norv/core/log.h"
#include "quobble/kit/number_text.h"
#include "quobble/play/bomb_shape.h"
#include "quobble/play/born_shape.h"
#include "quobble/play/bottle_shape.h"
#include "quobble/play/bubble_shape.h"
#include "quobble/play/character.h"
#include "quobble/play/frozen_shape.h"
#include "quobble/play/indestructible_shape.h"
#include "quobble/play/rock_shape.h"
#include "quobble/play/shape.h"
#include "quobble/play/stone_shape.h"

namespace {

using World = physics::World;
using Name = norv::Atom;

Shape* MakeByCategory(const norv::String& category, int number, const Name& name, World* world)
{
    if (category == "land")
        return new StoneShape(world, name, number);
    if (category == "indestructible")
        return new IndestructibleShape(world, name);
    if (category == "rock")
        return new RockShape(world, name);
    return nullptr;
}

// The kind words.
struct Kind {
    const char* word;
    // The number is the colour, which must be 0 to 4.
    bool coloured;
    Shape* (*make)(World* world, const Name& name, int colour);
};

const Kind kinds[] = {
    {"Normal", true, [](World* w, const Name& n, int c) -> Shape* { return new Character(w, n, c); }},
    {"Starred", true, [](World* w, const Name& n, int c) -> Shape* { return new BornShape(w, n, c); }},
    {"IceCubePowerup", true, [](World* w, const Name& n, int c) -> Shape* { return new FrozenShape(w, n, c, 1); }},
    {"DoubleIceCubePowerup", true,
     [](World* w, const Name& n, int c) -> Shape* { return new FrozenShape(w, n, c, 2); }},
    {"SoapBubblePowerup", true,
     [](World* w, const Name& n, int c) -> Shape* { return new BubbleShape(w, n, c, 1.0f); }},
    {"DoubleSoapBubblePowerup", true,
     [](World* w, const Name& n, int c) -> Shape* { return new BubbleShape(w, n, c, 2.0f); }},
    {"LifePowerup", false, [](World* w, const Name& n, int) -> Shape* { return new BottleShape(w, n); }},
    {"LightningPowerup", true, [](World* w, const Name& n, int c) -> Shape* { return new BombShape(w, n, c); }},
};

const Kind* FindKind(const norv::String& word)
{
    for (const Kind& kind : kinds) {
        if (word == kind.word)
            return &kind;
    }
    return nullptr;
}

// At the record's position; the picture comes when the level attaches it.
Shape* Place(Shape* made, const LevelLoader::ShapeRecord& record)
{
    std::unique_ptr<Shape> shape(made);
    if (shape != nullptr)
        shape->SetPosition({record.x, record.y});
    return shape.release();
}

} // namespace

Shape* Shape::Create(const LevelLoader::ShapeRecord& record, physics::World* world)
{
    const std::vector<norv::String> pieces = norv::split({'/', '-', '\\'}, record.asset_name);
    if (pieces.size() < 5) {
        norv::logs::log() << norv::logs::warning << "Shape \"" << record.name.get_name() << "\": asset name \""
                          << record.asset_name << "\" names no kind; no shape is made\n";
        return nullptr;
    }
    const int number = ParseWholeInt(pieces[4]).value_or(0);
    if (pieces.size() == 6)
        return Place(MakeByCategory(pieces[5], number, record.name, world), record);
    const Kind* kind = FindKind(pieces[3]);
    if (kind == nullptr)
        return nullptr;
    // A monster of a colour without pictures would have no picture at all.
    if (kind->coloured && (number < 0 || number >= Character::ColourCount)) {
        norv::logs::log() << norv::logs::warning << "Shape \"" << record.name.get_name() << "\": colour " << number
                          << " of \"" << record.asset_name << "\" is not 0 to 4; no shape is made\n";
        return nullptr;
    }
    return Place(kind->make(world, record.name, number), record);
}
