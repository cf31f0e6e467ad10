/*
 * Fires randomly chosen shapes from a cannon's rectangle towards its destination rectangle. Fire
 * draws both points, the kind and the colour, then builds the shape, places it, gives it its root
 * node and sets its launch velocity.
 */
#include "quobble/play/cannon.h"

#include <cmath>
#include <memory>

#include "platform/random.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/bubble_shape.h"
#include "quobble/play/character.h"
#include "quobble/play/rock_shape.h"

namespace {

// A draw in [0, 1].
float unit_draw()
{
    return static_cast<float>(norv::platform::rand15()) / static_cast<float>(norv::platform::rand15_max);
}

// A uniform point of the rectangle, y drawn first.
norv::math::Vector2<float> point_in(const norv::math::Rect<float>& rectangle)
{
    const float y = rectangle.y + rectangle.height * unit_draw();
    const float x = rectangle.x + rectangle.width * unit_draw();
    return {x, y};
}

} // namespace

Cannon::Cannon(const LevelLoader::CannonRecord& record, physics::World* world, const LevelParameters* parameters)
    : name_(record.name), weight_(record.weight), area_(record.rectangle), destination_(record.destination),
      world_(world), parameters_(parameters)
{
}

Shape* Cannon::Fire(norv::lib3d::node::Node* root)
{
    const norv::math::Vector2<float> start = point_in(area_);
    const norv::math::Vector2<float> target = point_in(destination_);
    const float kind_roll = unit_draw();
    // Drawn even when the shot turns out to be a rock, which ignores it, so the number of draws up
    // to here does not depend on the outcome.
    int colour = norv::platform::rand15() % (parameters_->three_colours ? 3 : 4);
    if (parameters_->bonus_colour_probability > unit_draw())
        colour = Character::BonusColour;

    const float bubbles = parameters_->soap_bubble_probability;
    std::unique_ptr<Shape> shape;
    // One roll is compared with running sums. With bubbles at 0.1 and rocks at 0.2, a roll of 0.05
    // gives a bubble, 0.25 a rock and 0.3 or more a plain monster. A probability of 0 never wins,
    // as the comparison is strict.
    if (bubbles > kind_roll)
        shape = std::make_unique<BubbleShape>(world_, name_, colour, 1.0f);
    else if (bubbles + parameters_->rock_probability > kind_roll)
        shape = std::make_unique<RockShape>(world_, name_);
    else
        shape = std::make_unique<Character>(world_, name_, colour);

    shape->SetPosition(start);
    shape->SetRootNode(root);

    const float dx = target.x - start.x;
    const float dy = target.y - start.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // Aimed at its own start point, the shape just drops.
    norv::math::Vector2<float> velocity{0, 0};
    if (distance > 0) {
        const float speed = LaunchSpeed * Sizes::Instance().GetScale() / world_->GetPixelsInMeter();
        // The direction has length 1, so the distance does not affect the speed: dx 30 and dy 40
        // give 0.6 and 0.8 of it.
        velocity = {dx / distance * speed, dy / distance * speed};
    }
    shape->SetLinearVelocity(velocity);
    // Until here an exception would delete the shape; from now on the world owns it.
    return shape.release();
}
