#pragma once
// What the shape and link tests share: monsters placed on the playfield
// stage's field in its world, which owns them.

#include "playfield_fixture.h"
#include "quobble/play/character.h"

namespace shape_testing {

class ShapeTest : public playfield_testing::PlayfieldFixture {
protected:
    // Still shapes: nothing falls.
    ShapeTest() { world().SetGravity({0, 0}); }

    // A shape of the world at (x, y), its picture made under the field.
    template <class S>
    S* Place(S* shape, float x, float y)
    {
        shape->SetPosition({x, y});
        shape->SetRootNode(field());
        return shape;
    }
    Character* Monster(int colour, float x, float y)
    {
        return Place(new Character(&world(), norv::Atom("Monster"), colour), x, y);
    }
    // Steps until the shapes of the world are 3 s old.
    void Age() { Step(1.0f / 64, 192); }
};

} // namespace shape_testing
