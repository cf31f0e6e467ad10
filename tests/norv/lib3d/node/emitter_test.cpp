// Particle emitters in scenes: their emission schedule, their end, and their
// particles drawn on the headless device.

#include "norv/lib3d/node/emitter.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "flat_stage.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/particles/particle_system.h"
#include "platform/random.h"

namespace norv::lib3d::node {
namespace {

using testing_support::Files;
using testing_support::FlatStage;
using testing_support::rgb;

// Loads particle emitters from XML, steps them with animate::Soul::update_all and checks their
// clocks, live counts and, in the last tests, the pixels drawn. emitter() seeds the random
// numbers, loads a scene and returns a reference to an emitter that the scene still owns, so it is
// valid only while that scene and emitter live. Pixel tests update first, so that a particle
// exists, then draw() and read points with at(), where (0, 0) is the middle of a quad. This white
// picture is offered to each scene loaded that way as white.bmp.
const std::string white = norv::testing_support::bmp_picture(4, 4, [](int, int) { return 0xffffffffu; });

class EmitterTest : public FlatStage {
protected:
    // An emitter of the system's attributes and children, in a scene.
    Emitter& emitter(const std::string& attributes, const std::string& children = "",
                     const std::string& emitter_attributes = "")
    {
        // Seeded before the load, so that random values drawn while the emitter is set up repeat
        // from run to run.
        platform::srand15(11);
        Node* scene = load("<ParticlesEmitter Name='e' " + emitter_attributes + "><ParticleSystem " + attributes +
                               ">" + children + "</ParticleSystem></ParticlesEmitter>",
                           {{"white.bmp", white}});
        Emitter* found = node_cast<Emitter>(scene->find_node(Atom("e"), true));
        // A fatal assertion would not compile here, as those need a function returning void.
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Needs a loaded scene: front() on an empty list of children is undefined.
    Node& scene() { return *root.get_children().front(); }
};

// With a starting clock of 0.2, t is 1.4: two whole periods of 0.5 give 2 * 3 = 6 particles and
// leave 0.4 on the clock. The clock starts at 0.5 at most, so t stays below 2 and at most three
// bursts, 9 particles, fit easily into the array of 20.
TEST_F(EmitterTest, ABurstForEveryWholePeriodAndTheRestKept)
{
    Emitter& e = emitter("MaxParticles='20' EmissionRate='0.5' EmissionCount='3'");
    const float phase = e.get_emission_clock();
    EXPECT_GE(phase, 0);
    EXPECT_LE(phase, 0.5f);
    animate::Soul::update_all(1.2);
    const float t = phase + 1.2f;
    EXPECT_EQ(e.get_live_count(), 3 * static_cast<int>(t / 0.5f));
    EXPECT_NEAR(e.get_emission_clock(), std::fmod(t, 0.5f), 1e-5f);
}

TEST_F(EmitterTest, WithoutARateABurstEveryFrameUntilTheArrayIsFull)
{
    Emitter& e = emitter("MaxParticles='5' EmissionCount='2'");
    // The third burst has one free place left, so only one of its two particles is made; the
    // fourth makes none.
    for (int expected : {2, 4, 5, 5}) {
        animate::Soul::update_all(0.01);
        EXPECT_EQ(e.get_live_count(), expected);
    }
}

TEST_F(EmitterTest, DeletesItselfOnceItsLifetimeIsOverAndNoParticleIsLeft)
{
    // The returned reference is not kept, because the emitter deletes itself during the loop.
    emitter("MaxParticles='4' EmissionCount='1' EmitterLifetime='2' ParticlesLifetime='0.5'");
    int frames = 0;
    // The cap of 100 frames ends the loop if the emitter never goes away. The expected 8 frames
    // are 8 * 0.25 = 2, the emitter's lifetime.
    while (!scene().get_children().empty() && frames < 100) {
        animate::Soul::update_all(0.25);
        ++frames;
    }
    // Emitting until age 2; a particle ages in the frame that emits it, so
    // the last one, emitted at 1.75, is gone at 2.
    EXPECT_EQ(frames, 8);
    // One more update after the deletion: the update list must no longer hold the emitter.
    animate::Soul::update_all(0.25);
}

TEST_F(EmitterTest, APausedEmitterNeitherAgesNorEmitsNorEnds)
{
    Emitter& e = emitter("MaxParticles='4' EmissionCount='1' EmitterLifetime='0.5'", "", "Paused='1'");
    // Ten frames of 0.25 make 2.5, five times the emitter's lifetime, so an emitter that aged
    // would have ended.
    for (int i = 0; i < 10; ++i)
        animate::Soul::update_all(0.25);
    EXPECT_EQ(e.get_age(), 0);
    EXPECT_EQ(e.get_live_count(), 0);
    EXPECT_EQ(scene().get_children().size(), 1u);
}

TEST_F(EmitterTest, AnInactiveSystemPausesItsEmitter)
{
    EXPECT_TRUE(emitter("MaxParticles='4' Activate='0'").is_paused());
}

TEST_F(EmitterTest, ANewSystemGetsANewArrayOfItsOwnSize)
{
    Emitter& e = emitter("MaxParticles='2' EmissionCount='2'");
    animate::Soul::update_all(0.1);
    ASSERT_EQ(e.get_particles().size(), 2u);
    auto* bigger = new particles::ParticleSystem(String());
    ASSERT_TRUE(norv::testing_support::load_xml("<ParticleSystem MaxParticles='6' EmissionCount='6'/>", *bigger,
                                                "ParticleSystem"));
    e.set_system(bigger);
    // Gives up the creator's reference. The emitter goes on using the system below, so it must
    // hold one of its own.
    bigger->release();
    // The old particles are gone as soon as the system changes; the array's new size is checked
    // after the next update.
    EXPECT_EQ(e.get_live_count(), 0);
    animate::Soul::update_all(0.1);
    EXPECT_EQ(e.get_particles().size(), 6u);
    EXPECT_EQ(e.get_live_count(), 6);
}

TEST_F(EmitterTest, ASystemFileThatIsMissingOrNotASystemIsRefused)
{
    // root.psys is well-formed XML with the wrong root element, while missing.psys is not served
    // at all. The two must fail with different messages.
    serve({{"root.psys", "<Other/>"}, {"good.psys", "<ParticleSystem MaxParticles='3'/>"}});
    const struct {
        const char* name;
        const char* what;
    } cases[] = {{"missing.psys", "Failed to load"}, {"root.psys", "Parse failed"}};
    for (const auto& c : cases) {
        Emitter e(Atom("e"), nullptr);
        try {
            norv::testing_support::load_xml(std::string("<ParticlesEmitter ParticleSystem='") + c.name + "'/>", e,
                                            "ParticlesEmitter");
            // Reached only if the load did not throw.
            ADD_FAILURE() << c.name;
        } catch (const GluckBadResource& gluck) {
            EXPECT_EQ(std::string(gluck.get_what().begin(), gluck.get_what().end()), c.what);
            // A refused file leaves the emitter without a system rather than with a half-read one.
            EXPECT_EQ(e.get_system(), nullptr);
        }
    }
    Emitter e(Atom("e"), nullptr);
    ASSERT_TRUE(norv::testing_support::load_xml("<ParticlesEmitter ParticleSystem='good.psys'/>", e,
                                                "ParticlesEmitter"));
    EXPECT_EQ(e.get_system()->get_max_particles(), 3u);
}

TEST_F(EmitterTest, AClonedEmitterSharesTheSystemAndStartsAfresh)
{
    Emitter& e = emitter("MaxParticles='3' EmissionCount='1'");
    animate::Soul::update_all(0.1);
    // The caller owns the clone, so the unique_ptr frees it at the end of the test.
    std::unique_ptr<Node> copy(e.clone());
    Emitter& c = *node_cast<Emitter>(copy.get());
    // Compares pointers: the system is shared, while the particles and their count belong to each
    // emitter.
    EXPECT_EQ(c.get_system(), e.get_system());
    EXPECT_TRUE(c.get_particles().empty());
    EXPECT_EQ(c.get_live_count(), 0);
}

TEST_F(EmitterTest, CameraFacingParticlesAddUp)
{
    // Two quads on one spot, added: twice as bright as one.
    emitter("MaxParticles='1' EmissionCount='1' Texture='white' BlendMode='BM_ADD'",
            "<StartSize Base='8 8'/><StartColor Base='0.25 0.25 0.25'/>");
    animate::Soul::update_all(0.01);
    draw();
    const int one = at(0, 0).r;
    EXPECT_GT(one, 40);
    // The quad is 8 wide and reaches 4 from its middle, so x = 5 still shows the black background.
    EXPECT_EQ(at(5, 0), rgb(0));

    // Removes the first scene, whose particle would otherwise be drawn as well and add a third
    // share of brightness.
    root.delete_children();
    emitter("MaxParticles='2' EmissionCount='2' Texture='white' BlendMode='BM_ADD'",
            "<StartSize Base='8 8'/><StartColor Base='0.25 0.25 0.25'/>");
    animate::Soul::update_all(0.01);
    draw();
    EXPECT_NEAR(at(0, 0).r, 2 * one, 3);
    EXPECT_NEAR(at(-2, 1).g, 2 * one, 3);
}

TEST_F(EmitterTest, AParticleAtNinetyDegreesIsTurnedAQuarter)
{
    // Turned by 90 degrees, the 16 by 4 quad is 4 wide and 16 high. Then y = 6 and y = -7 lie
    // within its half height of 8, and x = 6 lies beyond its half width of 2, though an unturned
    // quad would cover it.
    emitter("MaxParticles='1' EmissionCount='1' Texture='white'", "<StartSize Base='16 4'/><StartAngle Base='90'/>");
    animate::Soul::update_all(0.01);
    draw();
    EXPECT_EQ(at(0, 6), rgb(0xffffff));
    EXPECT_EQ(at(0, -7), rgb(0xffffff));
    EXPECT_EQ(at(6, 0), rgb(0));
}

TEST_F(EmitterTest, AlphaFadesTheParticles)
{
    emitter("MaxParticles='1' EmissionCount='1' Texture='white' BlendMode='BM_ADD_ALPHA'",
            "<StartSize Base='8 8'/><AlphaEvent Time='1' Value='0'/>");
    animate::Soul::update_all(0.01);
    draw();
    const int early = at(0, 0).r;
    // The array holds a single particle, so while that one lives this update cannot add a fresh,
    // bright one over it.
    animate::Soul::update_all(0.7);
    draw();
    const int late = at(0, 0).r;
    EXPECT_GT(early, 200);
    EXPECT_LT(late, early / 2);
}

} // namespace
} // namespace norv::lib3d::node
