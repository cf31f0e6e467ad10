// Particle systems read from their files and run with a seeded generator: a
// table of scenarios gives the counts and values at given ages.

#include "norv/lib3d/particles/particle_system.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/lib3d/material/material_stage.h"
#include "norv/pictureformat/picture_files.h"
#include "platform/random.h"

namespace norv::lib3d::particles {
namespace {

using testing_support::load_xml;

struct Released {
    // Lets unique_ptr hold a system that is given up through release() instead of delete.
    void operator()(ParticleSystem* system) const { system->release(); }
};
using System = std::unique_ptr<ParticleSystem, Released>;

// Returns null when the document is refused, which the refusal tests check for; the partly read
// system is then released here. The attributes reach the reader in the order written, which
// matters for RotationRandom.
System parse(const std::string& attributes, const std::string& children = "")
{
    System system(new ParticleSystem(String()));
    const std::string document = "<ParticleSystem " + attributes + ">" + children + "</ParticleSystem>";
    return load_xml(document, *system, "ParticleSystem") ? std::move(system) : nullptr;
}

// Emits one particle at age 0 and steps it by dt until the age.
Particle run(ParticleSystem& system, float age, float dt = 0.05f)
{
    Particle particle;
    system.emit(particle, math::Matrix4<float>());
    // Half a step of slack keeps rounding in the summed t from adding or losing a step. Age 1 at
    // 0.05 takes 20 updates: the last starts near 0.95, and near 1 the test 1.025 < 1 fails. Age 0
    // takes none, so the particle stays as emitted.
    for (float t = 0; t + dt / 2 < age; t += dt)
        system.update(&particle, 1, dt);
    return particle;
}

struct Scenario {
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* attributes;
    const char* children;
    float age;
    std::function<void(const Particle&)> check;
};

// Where a value is drawn at random the checks give its range, not a number, unless both bounds are
// equal. In the last rotation case the draw is 5 for certain, and the later key without bounds
// takes it over: 100 + 5 = 105. Relative='0' makes a key a jump at its own time instead of the end
// of a ramp.
const Scenario scenarios[] = {
    {"start_alpha_without_range", "", "<StartAlpha Base='0.5'/>", 0,
     [](const Particle& p) { EXPECT_FLOAT_EQ(p.state.alpha, 0.5f); }},
    {"homogeneous_start_size", "", "<StartSize Base='10 20' RandomMin='1 5' RandomMax='3 9' Homogeneous='1'/>", 0,
     [](const Particle& p) {
         // Homogeneous uses one draw for both axes, taken between the x bounds 1 and 3. Both sizes
         // therefore grow by the same amount, and x lies between 10 + 1 and 10 + 3; the y bounds 5
         // and 9 play no part.
         EXPECT_FLOAT_EQ(p.state.size.x - 10, p.state.size.y - 20);
         EXPECT_GE(p.state.size.x, 11);
         EXPECT_LE(p.state.size.x, 13);
     }},
    {"start_origin", "", "<StartOrigin Base='1 2 3' RandomMin='0 0 0' RandomMax='1 1 1'/>", 0,
     [](const Particle& p) {
         // The draw is added to the base: 1 plus 0 to 1 for x, 3 plus 0 to 1 for z.
         EXPECT_GE(p.state.position.x, 1);
         EXPECT_LE(p.state.position.x, 2);
         EXPECT_GE(p.state.position.z, 3);
         EXPECT_LE(p.state.position.z, 4);
     }},
    {"alpha_ramps_to_one_key", "", "<AlphaEvent Time='1' Value='0'/>", 0.5f,
     [](const Particle& p) { EXPECT_NEAR(p.state.alpha, 0.5f, 1e-5f); }},
    {"alpha_stays_after_the_last_key", "", "<AlphaEvent Time='1' Value='0'/>", 2,
     [](const Particle& p) { EXPECT_FLOAT_EQ(p.state.alpha, 0); }},
    {"alpha_holds_before_a_key_that_is_not_relative", "",
     "<AlphaEvent Time='0' Value='1'/><AlphaEvent Time='2' Value='0' Relative='0'/>", 1.5f,
     [](const Particle& p) { EXPECT_FLOAT_EQ(p.state.alpha, 1); }},
    {"alpha_takes_a_key_that_is_not_relative_at_its_time", "",
     "<AlphaEvent Time='0' Value='1'/><AlphaEvent Time='2' Value='0' Relative='0'/>", 2.5f,
     [](const Particle& p) { EXPECT_FLOAT_EQ(p.state.alpha, 0); }},
    {"a_later_key_at_the_same_time_replaces_the_earlier", "",
     "<AlphaEvent Time='0' Value='0.2'/><AlphaEvent Time='0' Value='0.7'/>", 1,
     [](const Particle& p) { EXPECT_FLOAT_EQ(p.state.alpha, 0.7f); }},
    {"gravity_is_a_constant_rate", "", "<GravityEvent/>", 1,
     [](const Particle& p) { EXPECT_NEAR(p.state.position.y, -9.8f, 1e-3f); }},
    {"colour_offsets_are_clamped", "", "<ColorEvent Time='0' RandomMin='0 0 0' RandomMax='2 2 2'/>", 0.1f,
     [](const Particle& p) {
         // Offsets of up to 2 could carry a channel past full colour, so the sum must be held at
         // 1.
         EXPECT_LE(p.state.colour.x, 1);
         EXPECT_LE(p.state.colour.y, 1);
         EXPECT_LE(p.state.colour.z, 1);
     }},
    {"torque_with_only_a_lower_bound", "", "<TorqueEvent RandomMin='10'/>", 1,
     [](const Particle& p) {
         // The upper bound not given stays 0, below the lower one of 10, and the draw still falls
         // between the two. The extra 0.001 allows for rounding over twenty steps.
         EXPECT_GE(p.state.angle, 0);
         EXPECT_LE(p.state.angle, 10.001f);
     }},
    {"velocity_moves_by_rate_times_time", "", "<VelocityEvent Value='2 0 0'/>", 1,
     [](const Particle& p) { EXPECT_NEAR(p.state.position.x, 2, 1e-4f); }},
    {"velocity_turned_by_the_angle", "", "<StartAngle Base='90'/><VelocityEvent Value='2 0 0' AffectedByRotation='1'/>",
     1,
     [](const Particle& p) {
         // A quarter turn moves the whole velocity from x to y. The check leaves open which way
         // the angle turns.
         EXPECT_NEAR(p.state.position.x, 0, 1e-4f);
         EXPECT_NEAR(std::fabs(p.state.position.y), 2, 1e-4f);
     }},
    {"size_ramps_between_keys", "", "<SizeEvent Time='0' Value='0 0'/><SizeEvent Time='1' Value='10 20'/>", 0.5f,
     [](const Particle& p) {
         // Age 0.5 is halfway between the keys, so half of 10 and half of 20.
         EXPECT_NEAR(p.state.size.x, 5, 1e-4f);
         EXPECT_NEAR(p.state.size.y, 10, 1e-4f);
     }},
    {"a_relative_key_inherits_the_earlier_draw", "",
     "<RotationEvent Time='0' Value='0' RandomMin='5' RandomMax='5'/><RotationEvent Time='1' Value='100'/>", 3,
     [](const Particle& p) { EXPECT_FLOAT_EQ(p.state.angle, 105); }},
    {"a_particle_dies_at_its_lifetime", "ParticlesLifetime='1'", "", 1,
     [](const Particle& p) { EXPECT_FALSE(p.alive); }},
    {"without_a_lifetime_a_particle_lives_on", "", "", 100, [](const Particle& p) { EXPECT_TRUE(p.alive); }},
};

class Scenarios : public testing::TestWithParam<Scenario> {};

TEST_P(Scenarios, GiveThePartsValues)
{
    // Seeding before each scenario makes its draws independent of which scenarios ran before it.
    platform::srand15(7);
    System system = parse(GetParam().attributes, GetParam().children);
    ASSERT_NE(system, nullptr);
    // An age below 0.2 is reached in one step of its full length, so 0.1 is a single update. All
    // the others go in steps of 0.05.
    const float dt = GetParam().age > 0 && GetParam().age < 0.2f ? GetParam().age : 0.05f;
    GetParam().check(run(*system, GetParam().age, dt));
}

// Names the tests after their scenarios, so a failure shows which row of the table it came from.
INSTANTIATE_TEST_SUITE_P(Particles, Scenarios, testing::ValuesIn(scenarios),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

// Steps of 0.25 reach age 1 exactly: from then on the key at Time 1 holds
// its own value, not one ramped to it (1 + (0.1 - 1) x 1 rounds away from
// 0.1 in single precision), whether the key ends a ramp from the start, from
// an earlier key, or follows an earlier key that holds.
TEST(ParticleSystem, AKeyHoldsItsValueFromExactlyItsTime)
{
    const struct {
        const char* label;
        const char* children;
        float before[3]; // at ages 0.25, 0.5, 0.75
    } cases[] = {
        {"ramped from the start", "<AlphaEvent Time='1' Value='0.1'/>", {0.775f, 0.55f, 0.325f}},
        {"ramped from a key", "<AlphaEvent Time='0' Value='1'/><AlphaEvent Time='1' Value='0.1'/>",
         {0.775f, 0.55f, 0.325f}},
        {"after a key that holds", "<AlphaEvent Time='0' Value='1'/><AlphaEvent Time='1' Value='0.1' Relative='0'/>",
         {1, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        System system = parse("", c.children);
        ASSERT_NE(system, nullptr);
        Particle particle;
        // Stepped by hand instead of through run(), since the alpha is checked after each update.
        system->emit(particle, math::Matrix4<float>());
        // The ramps go from 1 to 0.1: after a quarter of the time 1 - 0.9 x 0.25 = 0.775, then
        // 0.55 and 0.325. The key that holds leaves 1 until its successor's time.
        for (const float expected : c.before) {
            system->update(&particle, 1, 0.25f);
            EXPECT_FLOAT_EQ(particle.state.alpha, expected);
        }
        for (int i = 0; i < 3; ++i) {
            system->update(&particle, 1, 0.25f);
            // Compared exactly at ages 1, 1.25 and 1.5. EXPECT_FLOAT_EQ would let the last-digit
            // error of a finished ramp pass, which is what this test is there to catch.
            EXPECT_EQ(particle.state.alpha, 0.1f) << "at age " << particle.age;
        }
    }
}

TEST(ParticleSystem, TheSameSeedGivesTheSameParticles)
{
    System system = parse("", "<StartOrigin RandomMin='-5 -5 -5' RandomMax='5 5 5'/>"
                              "<VelocityEvent RandomMin='-1 -1 0' RandomMax='1 1 0'/>");
    ASSERT_NE(system, nullptr);
    // The generator is shared, so it must be seeded again right before each run; otherwise the
    // second run would go on where the first stopped.
    platform::srand15(3);
    const Particle first = run(*system, 1);
    platform::srand15(3);
    const Particle second = run(*system, 1);
    EXPECT_EQ(first.state.position.x, second.state.position.x);
    EXPECT_EQ(first.state.position.y, second.state.position.y);
    platform::srand15(4);
    EXPECT_NE(run(*system, 1).state.position.x, first.state.position.x);
}

TEST(ParticleSystem, UpdateCountsTheLiveWithoutTracks)
{
    System system = parse("ParticlesLifetime='1'");
    std::vector<Particle> particles(4);
    system->emit(particles[0], {});
    system->emit(particles[2], {});
    // Slots 1 and 3 were never emitted into. They count as dead, so the living need not stand
    // together at the front of the array.
    EXPECT_EQ(system->update(particles.data(), particles.size(), 0.5f), 2);
    system->emit(particles[1], {});
    // Particles 0 and 2 now reach their lifetime of 1 and die in this very update, so they are no
    // longer counted. Particle 1, emitted between the two updates, is only 0.5 old.
    EXPECT_EQ(system->update(particles.data(), particles.size(), 0.5f), 1);
}

TEST(ParticleSystem, NotParentedParticlesArePlacedInTheWorld)
{
    System system = parse("ParentedToEmitter='0'", "<StartOrigin Base='1 0 0'/>");
    math::Matrix4<float> world;
    world(0, 3) = 10;
    Particle particle;
    system->emit(particle, world);
    EXPECT_FLOAT_EQ(particle.state.position.x, 11);
    // The start values are moved to the world along with the current ones: 1 from the base plus 10
    // from the emitter's matrix in both.
    EXPECT_FLOAT_EQ(particle.start.position.x, 11);
}

TEST(ParticleSystem, ARotatingVelocityConvertsOnlyBoundsReadAfterTheFlag)
{
    // In both systems the lower and upper bounds are equal, so the turn is the same whatever the
    // seed.
    platform::srand15(1);
    // Bounds of 90 degrees after the flag turn (1, 0, 0) a quarter about z.
    System after = parse("", "<VelocityEvent Value='1 0 0' RotationRandom='1' RandomMin='0 0 90' RandomMax='0 0 90'/>");
    const Particle turned = run(*after, 1);
    EXPECT_NEAR(turned.state.position.x, 0, 1e-4f);
    EXPECT_NEAR(std::fabs(turned.state.position.y), 1, 1e-4f);
    // Read before it, 1.5 stays radians: cos 1.5 = 0.0707.
    System before = parse("", "<VelocityEvent Value='1 0 0' RandomMin='0 0 1.5' RandomMax='0 0 1.5' RotationRandom='1'/>");
    const Particle plain = run(*before, 1);
    EXPECT_NEAR(plain.state.position.x, std::cos(1.5f), 1e-4f);
}

TEST(ParticleSystem, RefusesWhatItDoesNotKnowAndWhatIsTooLarge)
{
    // Refused here are a blend mode in the wrong case, an unknown attribute, counts above their
    // limits, and numbers that are not finite or do not fit a float, whose largest value is about
    // 3.4e38. MaxParticles of 100001 is one past what the last check accepts.
    for (const char* attributes :
         {"BlendMode='bm_add'", "Colour='1'", "MaxParticles='4000000000'", "MaxParticles='100001'",
          "Frames='4000000000'", "EmissionCount='99999999'", "EmissionRate='1e39'", "FrameDelay='nan'",
          "FrameSize='1 inf'", "ParticlesLifetime='-1e400'"}) {
        SCOPED_TRACE(attributes);
        EXPECT_EQ(parse(attributes), nullptr);
    }
    // Among the children, an unknown element, three numbers for a gravity bound, and Homogeneous
    // on the single-valued angle are refused too, besides numbers that are not finite or too
    // large.
    for (const char* children : {"<Sparkle/>", "<StartAlpha Base='1e39'/>", "<AlphaEvent Time='inf'/>",
                                 "<GravityEvent RandomMin='1 1 1'/>", "<StartAngle Homogeneous='1'/>",
                                 "<FrameRect Value='0 0 nan 1'/>"}) {
        SCOPED_TRACE(children);
        EXPECT_EQ(parse("", children), nullptr);
    }
    // The largest count allowed and a mode in its proper spelling are read, so the refusals above
    // come from the values and not from the attributes themselves.
    EXPECT_NE(parse("MaxParticles='100000' BlendMode='BM_ADD_ALPHA'"), nullptr);
}

TEST(ParticleSystem, ADocumentBrokenOffInsideAKeyLosesNothingAndLeaksNothing)
{
    // The three break off at different depths: a child of a key left open, the end of the system
    // missing after a key begun, and the text ending within a tag.
    for (const char* document : {"<ParticleSystem><AlphaEvent Time='1'><x></ParticleSystem>",
                                 "<ParticleSystem><StartSize Base='1 1'>", "<ParticleSystem><GravityEvent"}) {
        SCOPED_TRACE(document);
        System system(new ParticleSystem(String()));
        try {
            // Returning false and throwing a Gluck are both accepted; another kind of exception
            // fails the test. On either path the unique_ptr releases the system.
            EXPECT_FALSE(load_xml(document, *system, "ParticleSystem"));
        } catch (const Gluck&) {
            // Malformed documents may also throw.
        }
    }
}

// Frames need the picture's size: the recording device and a picture held in
// memory.
class Frames : public testing::Test {
protected:
    // Must be declared before the stage, whose initialiser reads it. The pixels are all alike
    // because only the size of 64 x 64 matters to the coordinates.
    std::string square = testing_support::bmp_picture(64, 64, [](int, int) { return 0xffffffffu; });
    testing_support::MaterialStage stage{{"sq.bmp", square}};

    // The frame shown at the age, once the picture is read.
    std::pair<math::Vector2<float>, math::Vector2<float>> frame(ParticleSystem& system, float age)
    {
        // No real coordinate is -1, so values left unset would show in the checks.
        math::Vector2<float> uv0{-1, -1};
        math::Vector2<float> uv1{-1, -1};
        system.get_frame_uv(age, uv0, uv1);
        stage.realise();
        // Asked again because the picture's size is there only after realise(); what the first
        // call gave is not used.
        system.get_frame_uv(age, uv0, uv1);
        return {uv0, uv1};
    }
};

TEST_F(Frames, WithoutFramesTheWholePicture)
{
    System system = parse("Texture='sq'");
    const auto [uv0, uv1] = frame(*system, 3);
    EXPECT_FLOAT_EQ(uv0.x, 0);
    EXPECT_FLOAT_EQ(uv1.y, 1);
}

TEST_F(Frames, AGridInRowOrderByTheFrameDelay)
{
    System system = parse("Texture='sq' Frames='4' FrameSize='32 32' FrameDelay='0.1'");
    // The frame is the age divided by the delay, wrapped at 4, and a picture 64 wide holds two
    // frames of 32 to a row. Age 0.25 gives frame 2, the start of the second row at (0, 0.5); 0.45
    // gives frame 4, which wraps to 0. The ages are out of order because the frame depends on the
    // age alone, not on earlier calls.
    const struct {
        float age, ua, va;
    } cases[] = {{0.25f, 0, 0.5f}, {0.45f, 0, 0}, {0.15f, 0.5f, 0}, {0.35f, 0.5f, 0.5f}};
    for (const auto& c : cases) {
        const auto [uv0, uv1] = frame(*system, c.age);
        EXPECT_FLOAT_EQ(uv0.x, c.ua) << c.age;
        EXPECT_FLOAT_EQ(uv0.y, c.va) << c.age;
        EXPECT_FLOAT_EQ(uv1.x, c.ua + 0.5f) << c.age;
    }
}

TEST_F(Frames, RectanglesReplaceTheFramesCount)
{
    System system = parse("Texture='sq' Frames='5' FrameDelay='1'",
                          "<FrameRect Value='0 0 16 16'/><FrameRect Value='16 0 32 64'/>");
    // A rectangle is left, top, width and height in pixels. The second runs from 16 / 64 = 0.25 to
    // (16 + 32) / 64 = 0.75 across and over the full height, and Frames='5' is overruled by the
    // two rectangles.
    const auto [uv0, uv1] = frame(*system, 1);
    EXPECT_FLOAT_EQ(uv0.x, 0.25f);
    EXPECT_FLOAT_EQ(uv1.x, 0.75f);
    EXPECT_FLOAT_EQ(uv1.y, 1);
    // Two frames only: age 2 is the first again.
    const auto [again, end] = frame(*system, 2);
    EXPECT_FLOAT_EQ(again.x, 0);
    EXPECT_FLOAT_EQ(end.x, 0.25f);
}

TEST_F(Frames, NoDelayAndNoWidthDoNotDivideByZero)
{
    // A delay of 0 would divide the age by zero, and a frame width of 0 would do the same to the
    // number of columns. Both must fall back to the first frame.
    System system = parse("Texture='sq' Frames='3' FrameSize='0 32' FrameDelay='0'");
    const auto [uv0, uv1] = frame(*system, 5);
    EXPECT_FLOAT_EQ(uv0.x, 0);
    EXPECT_FLOAT_EQ(uv0.y, 0);
    // 1e30 divided by the delay is far beyond any integer, -4 would give a negative frame, and NaN
    // gives no frame at all. Converting or wrapping such a number carelessly is undefined or leads
    // outside the picture, so the result must at least be finite.
    for (float age : {1e30f, -4.0f, std::nanf("")}) {
        System grid = parse("Texture='sq' Frames='3' FrameSize='32 32' FrameDelay='0.1'");
        const auto [a, b] = frame(*grid, age);
        EXPECT_TRUE(std::isfinite(a.x)) << age;
    }
}

TEST_F(Frames, WithoutThePicturesSizeTheCoordinatesStay)
{
    System system = parse("Texture='missing' Frames='2' FrameSize='8 8'");
    math::Vector2<float> uv0{-1, -1};
    math::Vector2<float> uv1{-1, -1};
    // Called directly instead of through frame(), so no picture is read and there is no size to
    // divide the 8 pixels by. The caller's values must then be left as they were, not filled with
    // a guess.
    system->get_frame_uv(0, uv0, uv1);
    EXPECT_FLOAT_EQ(uv0.x, -1);
}

} // namespace
} // namespace norv::lib3d::particles
