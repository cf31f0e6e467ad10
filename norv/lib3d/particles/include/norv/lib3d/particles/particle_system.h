#pragma once
// A particle effect as its "ParticleSystem" file describes it: how many
// particles, how long they and their emitter live, how often and how many
// are emitted, the picture with its animation frames, the blend mode, the
// start initialisers and the event tracks. It holds no particles: an
// emitter node owns the records and has the system emit and advance them.
// Shared by reference count. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "norv/core/basic_string.h"
#include "norv/core/filesystem_string.h"
#include "norv/lib3d/particles/counted.h"
#include "norv/lib3d/particles/event.h"
#include "norv/lib3d/particles/particle.h"
#include "norv/lib3d/render_item.h"
#include "norv/math/vector2.h"
#include "norv/xml/object.h"

namespace norv::lib3d::hard {
class Hardware;
class Texture;
} // namespace norv::lib3d::hard

namespace norv::lib3d::material {
class TextureSimple;
}

namespace norv::lib3d::particles {

class Initializer;

class ParticleSystem : public xml::ObjectANSI, public Counted {
public:
    // A file asking for more is refused, so a record array stays bounded.
    static constexpr unsigned max_particles_limit = 100000;
    static constexpr unsigned max_frames_limit = 65536;

    explicit ParticleSystem(const String& name);
    ~ParticleSystem() override;

    unsigned get_max_particles() const { return max_particles_; }
    float get_emitter_lifetime() const { return emitter_lifetime_; }
    float get_emission_rate() const { return emission_rate_; }
    unsigned get_emission_count() const { return emission_count_; }
    bool is_parented_to_emitter() const { return parented_to_emitter_; }
    bool is_active() const { return active_; }
    BlendMode get_blend_mode() const { return blend_mode_; }

    // Resets the record, applies the initialisers in file order and makes it
    // alive; placed in the world by world unless parented to the emitter.
    void emit(Particle& particle, const math::Matrix4<float>& world) const;
    // Ages every record, kills those past the particle lifetime and applies
    // the event tracks to the live ones; answers how many live.
    int update(Particle* particles, std::size_t count, float dt) const;
    // Texture coordinates of the frame shown at that particle age; left as
    // they are while the picture's size is unknown.
    void get_frame_uv(float time, math::Vector2<float>& uv0, math::Vector2<float>& uv1);
    // Null while the picture is still loading or without one.
    hard::Texture* get_texture(hard::Hardware* hardware);

    bool OnNode(xml::StreamResourceImpl& parser, const String& name) override;
    bool OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value) override;

private:
    struct Frame {
        float ua = 0, va = 0, ub = 0, vb = 0;
    };

    // Pixel rectangles or a grid into texture coordinates, once.
    bool make_frames_ready();

    String name_;
    std::vector<Initializer*> initializers_;
    Track tracks_[static_cast<int>(EventKind::count)];
    float particle_lifetime_ = 0;
    float emitter_lifetime_ = 0;
    unsigned max_particles_ = 0;
    float emission_rate_ = 0;
    unsigned emission_count_ = 0;
    FilesystemString texture_name_;
    std::unique_ptr<material::TextureSimple> texture_;
    std::vector<Frame> frames_;
    float frame_delay_ = 0.03f;
    math::Vector2<float> frame_size_;
    bool frames_ready_ = false;
    bool active_ = true;
    bool frames_given_as_rects_ = false;
    BlendMode blend_mode_ = BlendMode::alpha;
    bool parented_to_emitter_ = true;
};

} // namespace norv::lib3d::particles
