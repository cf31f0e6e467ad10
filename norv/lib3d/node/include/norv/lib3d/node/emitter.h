#pragma once
// "ParticlesEmitter": runs a particle effect. It holds a shared particle
// system and the array of particle records; each frame it ages, emits bursts
// on the system's schedule, has the system advance the records and, once its
// lifetime is over and no particle is left, deletes itself. It draws every
// live particle as a camera-facing quad, all in one vertex buffer per device
// and one render item. Its children are not drawn.

#include <cstdint>
#include <vector>

#include "norv/core/simple_array.h"
#include "norv/lib3d/hard/hardware_dependent_object.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/vertex_buffer.h"
#include "norv/lib3d/node/node.h"
#include "norv/lib3d/particles/particle.h"

namespace norv::lib3d::particles {
class ParticleSystem;
}

namespace norv::lib3d::node {

class Emitter : public Node, public HardwareDependentObject<hard::Manager, hard::VertexBuffer> {
public:
    Emitter(const Atom& name, Node* parent);
    // The same system, no particles yet, running and at a new random phase.
    Emitter(const Emitter& other);
    ~Emitter() override;

    // "ParticlesEmitter".
    static const Atom& type();
    const Atom& get_type() const override;
    Node* clone() const override;
    void render_to_list(hard::Hardware* hardware, RenderContext& context) override;
    // A dynamic vertex buffer for the device.
    void add_hardware(hard::Hardware* hardware) override;

    // Ages, emits, advances the particles and, when done, deletes the node
    // after this frame's souls; the node's own animation does not play.
    void life(double dt) override;
    // Stops ageing and emitting for good; the particles go on.
    void pause() { paused_ = true; }
    // Takes the system (one more reference), as loading one does.
    void set_system(particles::ParticleSystem* system);

    particles::ParticleSystem* get_system() const { return system_; }
    const std::vector<particles::Particle>& get_particles() const { return particles_; }
    int get_live_count() const { return live_; }
    float get_age() const { return age_; }
    float get_emission_clock() const { return clock_; }
    bool is_paused() const { return paused_; }

    // "ParticleSystem" names the system's file (norv::GluckBadResource when
    // it is missing or does not parse); "Paused".
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;
    // A "ParticleSystem" element holds the system itself.
    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;

private:
    void release_system();
    // Capacity and a random phase of the emission clock from the system.
    void take_system();
    void emit(float dt, const math::Matrix4<float>& world);
    // The live particles as quads facing the camera.
    void update_buffer(RenderContext& context);

    particles::ParticleSystem* system_ = nullptr;
    // Allocated at the first emission with the capacity then, and dropped
    // when another system is taken: never grown while records are in use.
    std::vector<particles::Particle> particles_;
    std::uint32_t capacity_ = 0;
    std::int32_t live_ = 0;
    float clock_ = 0;
    float age_ = 0;
    bool paused_ = false;
    bool finishing_ = false;
    // Queued for deletion once only.
    bool deleting_ = false;
    // Working room of the buffer upload, kept between frames.
    SimpleArray<float> positions_;
    SimpleArray<float> colours_;
    SimpleArray<float> coordinates_;
};

} // namespace norv::lib3d::node
