/*
 * Holds the description of one particle effect and runs it over particle arrays that the caller
 * owns. Parsing comes first: attributes set the limits, times and texture, while child elements
 * become initializers, keys sorted into one track per event kind, or frame rectangles. After that
 * emit starts a particle from the initializers, and update ages the particles and applies the
 * tracks to the living ones. The texture coordinates of the frames are worked out on the first
 * request, since they need the size of the texture.
 */
#include "norv/lib3d/particles/particle_system.h"

#include <cmath>
#include <memory>

#include "norv/animate/read_finite.h"
#include "norv/core/converter.h"
#include "norv/core/enum_name.h"
#include "norv/lib3d/material/texture.h"
#include "norv/lib3d/particles/initializer.h"
#include "norv/math/rect.h"
#include "norv/xml/stream_resource.h"

namespace norv::lib3d::particles {

namespace {

constexpr EnumName<BlendMode> blend_modes[] = {
    {"BM_ALPHA", BlendMode::alpha}, {"BM_ADD", BlendMode::add}, {"BM_ADD_ALPHA", BlendMode::add_alpha}, {}};

// The limit itself is still accepted. On failure the target keeps its earlier value, so a refused
// attribute changes nothing.
bool read_bounded(const String& text, unsigned limit, unsigned* target)
{
    unsigned value = 0;
    if (!converter::convert(text, &value) || value > limit)
        return false;
    *target = value;
    return true;
}

bool read_vector(const String& text, math::Vector2<float>* target)
{
    math::Vector2<float> value;
    if (!converter::convert(text, &value) || !std::isfinite(value.x) || !std::isfinite(value.y))
        return false;
    *target = value;
    return true;
}

// Gives a reference back instead of deleting, because the object is counted and may have other
// holders.
struct Release {
    void operator()(Counted* counted) const { counted->release(); }
};

// One reference, until the owner takes it.
template <class T>
using Held = std::unique_ptr<T, Release>;

// Reads the one attribute of a "FrameRect".
class FrameRectReader : public xml::ObjectANSI {
public:
    bool OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value) override
    {
        return name == "Value" && converter::convert(value, &rect) && std::isfinite(rect.x) &&
               std::isfinite(rect.y) && std::isfinite(rect.width) && std::isfinite(rect.height);
    }

    math::Rect<float> rect;
};

} // namespace

ParticleSystem::ParticleSystem(const String& name) : name_(name) {}

// Initializers and event keys are raw pointers that each stand for one reference taken over in
// OnNode; this is where those references are given back.
ParticleSystem::~ParticleSystem()
{
    for (Initializer* initializer : initializers_)
        initializer->release();
    for (Track& track : tracks_) {
        for (EventKey& key : track)
            key.event->release();
    }
}

// The order matters: reset wipes what the slot's previous particle left, including its random
// draws, and the initializers then run in document order, so a later one of the same kind
// overwrites an earlier one.
void ParticleSystem::emit(Particle& particle, const math::Matrix4<float>& world) const
{
    particle.reset();
    for (const Initializer* initializer : initializers_)
        initializer->apply(particle);
    // A particle that is not parented is moved out of the emitter's space once, at birth, so later
    // changes of the emitter's matrix do not reach it through this class. A parented one keeps its
    // local position.
    if (!parented_to_emitter_)
        particle.state.position = world * particle.state.position;
    // Taken after the initializers have run, because apply_track blends from these values until a
    // track's first key is reached.
    particle.start = particle.state;
    particle.alive = true;
}

// Returns how many particles are still alive after the step. Dead slots age too, which does no
// harm because emit sets the age back to 0.
int ParticleSystem::update(Particle* particles, std::size_t count, float dt) const
{
    int live = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Particle& particle = particles[i];
        particle.age += dt;
        // A lifetime of 0 or less means no limit. With a lifetime of 2 a particle dies in the step
        // that brings its age to 2, and the tracks no longer touch it.
        if (particle_lifetime_ > 0 && particle_lifetime_ <= particle.age)
            particle.alive = false;
        if (!particle.alive)
            continue;
        ++live;
        for (const Track& track : tracks_)
            apply_track(track, particle, dt);
    }
    return live;
}

// Turns frames into fractions of the texture's size. Without a texture, or while its size is not
// positive, it fails and changes nothing.
bool ParticleSystem::make_frames_ready()
{
    if (!texture_)
        return false;
    const int width = texture_->get_rep().get_width(true);
    const int height = texture_->get_rep().get_height(true);
    if (width <= 0 || height <= 0)
        return false;
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    if (frames_given_as_rects_) {
        // Rectangles are stored as corner positions in texture pixels: an edge at 64 in a texture
        // 256 wide becomes 0.25.
        for (Frame& frame : frames_)
            frame = {frame.ua / w, frame.va / h, frame.ub / w, frame.vb / h};
    } else {
        // A grid cell of no width, or wider than the picture, is one column.
        const float across = frame_size_.x > 0 ? std::floor(w / frame_size_.x) : 0;
        const std::size_t columns = across >= 1 ? static_cast<std::size_t>(across) : 1;
        // Cells are numbered row by row. With a 256 x 128 texture and 64 x 64 cells there are 4
        // columns, so frame 5 lies in column 1, row 1 and spans (0.25, 0.5) to (0.5, 1).
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            const float ua = static_cast<float>(i % columns) * frame_size_.x / w;
            const float va = static_cast<float>(i / columns) * frame_size_.y / h;
            frames_[i] = {ua, va, ua + frame_size_.x / w, va + frame_size_.y / h};
        }
    }
    // Set only on success, so a failed attempt is repeated at the next request.
    frames_ready_ = true;
    return true;
}

// A system without frames shows the whole texture. When the frames cannot be made ready, uv0 and
// uv1 keep what the caller put in them.
void ParticleSystem::get_frame_uv(float time, math::Vector2<float>& uv0, math::Vector2<float>& uv1)
{
    if (frames_.empty()) {
        uv0 = {0, 0};
        uv1 = {1, 1};
        return;
    }
    if (!frames_ready_ && !make_frames_ready())
        return;
    // Without a delay, or before age 0, the first frame stays.
    const double shown = frame_delay_ > 0 ? std::floor(static_cast<double>(time) / frame_delay_) : 0;
    // The frames repeat in a loop: time 1.6 with a delay of 0.25 gives step 6, which is frame 2 of
    // 4. The remainder is taken in double before the cast, since a very large step might not fit
    // an integer.
    const std::size_t index =
        shown > 0 ? static_cast<std::size_t>(std::fmod(shown, static_cast<double>(frames_.size()))) : 0;
    const Frame& frame = frames_[index];
    uv0 = {frame.ua, frame.va};
    uv1 = {frame.ub, frame.vb};
}

hard::Texture* ParticleSystem::get_texture(hard::Hardware* hardware)
{
    if (!texture_)
        return nullptr;
    TextureSlot slot;
    texture_->get_hard_texture(hardware, slot);
    return slot.texture;
}

bool ParticleSystem::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    Initializer::Kind initializer_kind{};
    if (Initializer::kind_of(name, &initializer_kind)) {
        // Released when the element is refused or the document breaks off.
        Held<Initializer> initializer(new Initializer(initializer_kind));
        if (!parser.ParseObject(*initializer))
            return false;
        // Room is made while the holder still owns the object. The push_back after it cannot
        // throw, so the released reference is not lost.
        initializers_.reserve(initializers_.size() + 1);
        initializers_.push_back(initializer.release());
        return true;
    }
    EventKind event_kind{};
    if (Event::kind_of(name, &event_kind)) {
        Held<Event> event(new Event(event_kind));
        if (!parser.ParseObject(*event))
            return false;
        Track& track = tracks_[static_cast<int>(event_kind)];
        track.reserve(track.size() + 1);
        // Read in a statement of its own: as arguments of one call, release() could be evaluated
        // first and leave the holder empty.
        const float time = event->get_time();
        insert_key(track, time, event.release());
        return true;
    }
    if (name == "FrameRect") {
        FrameRectReader reader;
        if (!parser.ParseObject(reader))
            return false;
        // The first rectangle discards the grid frames made by "Frames"; from then on the list
        // holds only rectangles.
        if (!frames_given_as_rects_) {
            frames_.clear();
            frames_given_as_rects_ = true;
        }
        if (frames_.size() >= max_frames_limit)
            return false;
        const math::Rect<float>& r = reader.rect;
        frames_.push_back({r.x, r.y, r.x + r.width, r.y + r.height});
        frames_ready_ = false;
        return true;
    }
    return false;
}

bool ParticleSystem::OnAttribute(xml::StreamResourceImpl&, const String& name, const String& value)
{
    if (name == "Name")
        return converter::convert(value, &name_);
    if (name == "MaxParticles")
        return read_bounded(value, max_particles_limit, &max_particles_);
    if (name == "EmissionCount")
        return read_bounded(value, max_particles_limit, &emission_count_);
    if (name == "Frames") {
        unsigned count = 0;
        if (!read_bounded(value, max_frames_limit, &count))
            return false;
        frames_.resize(count);
        return true;
    }
    if (name == "ParticlesLifetime")
        return animate::read_finite(value, &particle_lifetime_);
    if (name == "EmitterLifetime")
        return animate::read_finite(value, &emitter_lifetime_);
    if (name == "EmissionRate")
        return animate::read_finite(value, &emission_rate_);
    if (name == "FrameDelay")
        return animate::read_finite(value, &frame_delay_);
    if (name == "FrameSize")
        return read_vector(value, &frame_size_);
    if (name == "ParentedToEmitter")
        return converter::convert(value, &parented_to_emitter_);
    if (name == "Activate")
        return converter::convert(value, &active_);
    if (name == "Texture") {
        texture_name_ = FilesystemString(value, true);
        texture_ = std::make_unique<material::TextureSimple>(Atom(), material::TextureDefinition(texture_name_, false));
        return true;
    }
    if (name == "BlendMode") {
        // An unknown word refuses the attribute and leaves the blend mode as it was.
        const auto* word = lookup_word(blend_modes, value.data(), value.data() + value.size());
        if (word == nullptr)
            return false;
        blend_mode_ = word->value;
        return true;
    }
    return false;
}

} // namespace norv::lib3d::particles
