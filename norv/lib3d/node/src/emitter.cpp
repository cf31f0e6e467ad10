/*
 * Runs a particle effect as a scene node. life() advances the age, emits into a fixed pool of
 * particles and lets the particle system move them. render_to_list() then turns the live ones into
 * camera-facing quads and queues them as one blended item. The system is reference counted and may
 * be shared with clones, while the pool, clock and age belong to the emitter. A system has to go
 * through take_system() once it is filled in, because the pool size and the clock come from it.
 */
#include "norv/lib3d/node/emitter.h"

#include <cmath>

#include "norv/core/converter.h"
#include "norv/core/gluck.h"
#include "norv/core/gluck_log.h"
#include "norv/lib3d/hard/hardware.h"
#include "norv/lib3d/particles/particle_system.h"
#include "norv/lib3d/render_context.h"
#include "norv/resource/resource_manager.h"
#include "norv/xml/open_document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"
#include "platform/random.h"

namespace norv::lib3d::node {

namespace {

using Vector = math::Vector3<float>;
using Matrix = math::Matrix4<float>;

constexpr float degrees = 3.141592653589793f / 180.0f;

// A phase in [0, rate].
float random_phase(float rate)
{
    return rate * static_cast<float>(platform::rand15()) / static_cast<float>(platform::rand15_max);
}

} // namespace

Emitter::Emitter(const Atom& name, Node* parent) : Node(name, parent)
{
    set_type_name(type());
    hard::Manager::add_dependent(this);
}

// The copy shares the system by taking a reference of its own, but the particles are not copied.
// It draws a new random phase, so clones of one emitter do not burst in step. The hardware base is
// default constructed, so the buffers are not shared either.
Emitter::Emitter(const Emitter& other)
    : xml::Object(other),
      animate::Soul(other),
      Node(other),
      HardwareDependentObject(),
      system_(other.system_)
{
    if (system_ != nullptr) {
        system_->add_ref();
        capacity_ = system_->get_max_particles();
        clock_ = random_phase(system_->get_emission_rate());
    }
    hard::Manager::add_dependent(this);
}

// Leaves the hardware manager first, then gives back the emitter's reference to the system.
Emitter::~Emitter()
{
    hard::Manager::remove_dependent(this);
    particles_.clear();
    release_system();
}

const Atom& Emitter::type()
{
    static const Atom name("ParticlesEmitter");
    return name;
}

const Atom& Emitter::get_type() const
{
    return type();
}

Node* Emitter::clone() const
{
    return new Emitter(*this);
}

void Emitter::add_hardware(hard::Hardware* hardware)
{
    add_data(hardware, std::unique_ptr<hard::VertexBuffer>(hardware->create_vertex_buffer(true)));
}

// Does nothing to an absent system and leaves the pointer null, so calling it twice does not
// release twice.
void Emitter::release_system()
{
    if (system_ != nullptr)
        system_->release();
    system_ = nullptr;
}

void Emitter::set_system(particles::ParticleSystem* system)
{
    // The new reference is taken before the old one is dropped. Setting the system already in use
    // could otherwise destroy it in between. The argument must not be null.
    system->add_ref();
    release_system();
    system_ = system;
    take_system();
}

// Needs system_ to be set and its values read. An inactive system pauses the emitter, but an
// active one does not unpause it.
void Emitter::take_system()
{
    capacity_ = system_->get_max_particles();
    // An empty pool makes emit() allocate capacity_ new slots on its next call.
    particles_.clear();
    live_ = 0;
    clock_ = random_phase(system_->get_emission_rate());
    if (!system_->is_active())
        paused_ = true;
}

// Adds dt to the time since the last burst and emits one burst for each whole period passed. With
// period 0.5, clock_ 0.3 and dt 0.9 the sum is 1.2, which gives two bursts and leaves 0.2 on the
// clock. A period of 0 gives one burst per call.
void Emitter::emit(float dt, const Matrix& world)
{
    if (particles_.empty())
        particles_.resize(capacity_);
    const float t = clock_ + dt;
    const float period = system_->get_emission_rate();
    if (period > t) {
        clock_ = t;
        return;
    }
    // Counted in double: a long frame times a large burst stays exact and
    // never wraps.
    double wanted = system_->get_emission_count();
    float next_clock = 0;
    if (period > 0) {
        wanted *= std::trunc(t / period);
        next_clock = std::fmod(t, period);
    }
    // Fills dead slots in the pool. When none are left the rest of the burst is dropped, not saved
    // for later, as the clock moves on regardless.
    for (particles::Particle& particle : particles_) {
        if (wanted < 1)
            break;
        if (particle.alive)
            continue;
        system_->emit(particle, world);
        wanted -= 1;
    }
    clock_ = next_clock;
}

void Emitter::life(double dt)
{
    const auto step = static_cast<float>(dt);
    // Pausing stops ageing and emission, but particles already in the air go on being updated
    // below.
    if (!paused_)
        age_ += step;
    if (system_ == nullptr)
        return;
    const Matrix world = get_world_matrix(false);
    const float lifetime = system_->get_emitter_lifetime();
    // A lifetime of 0 means the emitter never expires by age.
    if ((age_ < lifetime || lifetime == 0) && !finishing_ && !paused_)
        emit(step, world);
    if (system_->is_active() && !particles_.empty())
        live_ = system_->update(particles_.data(), particles_.size(), step);
    // An expired or finishing emitter lingers until its last particle is gone. deleting_ keeps
    // later frames from queueing the deletion again.
    if (((lifetime != 0 && age_ >= lifetime) || finishing_) && live_ == 0 && !deleting_) {
        deleting_ = true;
        animate::Soul::delete_later(this);
    }
}

void Emitter::update_buffer(RenderContext& context)
{
    // Turns a quad drawn under the node's world to face the camera.
    Matrix facing = math::inverse(context.camera_world);
    facing *= world_;
    // Drops the translation, so the inverse only turns and scales the corners. Each particle's own
    // position is added later.
    facing(0, 3) = facing(1, 3) = facing(2, 3) = 0;
    const Matrix face = math::inverse(facing);

    const auto quads = static_cast<std::size_t>(live_);
    // Six unindexed vertices per quad need 18 position, 24 colour and 12 texture floats. The
    // arrays are replaced just when the number of live particles changes.
    if (positions_.count() != quads * 18) {
        positions_ = SimpleArray<float>(quads * 18);
        colours_ = SimpleArray<float>(quads * 24);
        coordinates_ = SimpleArray<float>(quads * 12);
    }
    float* position = positions_.data();
    float* colour = colours_.data();
    float* coordinate = coordinates_.data();
    std::size_t drawn = 0;
    for (const particles::Particle& particle : particles_) {
        // The second test keeps the writes inside the arrays, which are sized by live_, should the
        // pool hold more living particles than that.
        if (!particle.alive || drawn == quads)
            continue;
        ++drawn;
        const particles::ParticleState& state = particle.state;
        const float hw = state.size.x / 2;
        const float hh = state.size.y / 2;
        Matrix turn = face;
        // Multiplied on the right, so the quad spins in its own plane before it is turned to the
        // camera.
        if (state.angle != 0)
            turn *= Matrix::rotation({0, 0, state.angle * degrees});
        const Vector corners[4] = {turn * Vector{-hw, -hh, 0}, turn * Vector{-hw, hh, 0}, turn * Vector{hw, hh, 0},
                                   turn * Vector{hw, -hh, 0}};
        math::Vector2<float> uv0;
        math::Vector2<float> uv1;
        system_->get_frame_uv(particle.age, uv0, uv1);
        const math::Vector2<float> uvs[4] = {{uv0.x, uv0.y}, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}};
        // Left-bottom, left-top, right-top | right-top, right-bottom, left-bottom.
        for (const int corner : {0, 1, 2, 2, 3, 0}) {
            const Vector at = state.position + corners[corner];
            *position++ = at.x;
            *position++ = at.y;
            *position++ = at.z;
            *colour++ = state.colour.x;
            *colour++ = state.colour.y;
            *colour++ = state.colour.z;
            *colour++ = state.alpha;
            *coordinate++ = uvs[corner].x;
            *coordinate++ = uvs[corner].y;
        }
    }
    // Every device's buffer gets the same vertices. The empty array stands in the slot for
    // normals, which these quads do without.
    for (const Pair& pair : get_pairs()) {
        if (!pair.data->update(positions_, SimpleArray<float>(), colours_, coordinates_))
            throw Gluck("norv::lib3d::node::Emitter::update_buffer", "VertexBuffer::update() failed");
    }
}

void Emitter::render_to_list(hard::Hardware* hardware, RenderContext& context)
{
    // A root works out its own world matrix here. With a parent, world_ is used as it stands.
    if (get_parent() == nullptr && world_dirty_)
        world_ = get_local_matrix();
    if (particles_.empty() || live_ == 0)
        return;
    hard::VertexBuffer* buffer = find_data(hardware);
    hard::Texture* texture = system_->get_texture(hardware);
    if (texture == nullptr)
        return;
    update_buffer(context);
    RenderItem item;
    if (system_->is_parented_to_emitter()) {
        item.world = world_;
    } else {
        item.world = Matrix();
        // cull_and_sort() takes an item's depth from this matrix, so the start position in the
        // first pool slot decides it for the whole batch.
        item.world(2, 3) = particles_.front().start.position.z;
    }
    // Any value other than 0 puts the item in the blended list, which is sorted by distance.
    item.transparency = static_cast<double>(0.001f);
    item.vertex_buffer = buffer;
    // Two triangles and six vertices per particle: 5 live particles give 10 primitives and 30
    // vertices.
    item.primitive_count = 2 * live_;
    item.vertex_count = 6 * live_;
    item.textures[RenderItem::emissive_slot] = {texture, false, true};
    item.blend_mode = system_->get_blend_mode();
    context.add_item(item);
}

bool Emitter::OnAttribute(xml::StreamResourceImpl& parser, const String& name, const String& value)
{
    constexpr const char* where = "norv::lib3d::node::Emitter::OnAttribute";
    if (name == "ParticleSystem") {
        const FilesystemString resource(value, true);
        const auto stream = xml::open_document(resource);
        if (stream == nullptr)
            throw GluckBadResource(where, "Failed to load", resource);
        // Happens after the document has been opened, so a missing file leaves the previous system
        // in place.
        release_system();
        // No add_ref() follows: the new object's initial reference is the one release_system()
        // gives back.
        system_ = new particles::ParticleSystem(String());
        xml::StreamResource reader(stream.get(), resource);
        xml::Root root(*system_, "ParticleSystem");
        bool parsed = false;
        try {
            parsed = reader.parse(root);
        } catch (const Gluck& failure) {
            // The cause is logged here, and the failure then leaves as the same GluckBadResource
            // that a plain false from the parser raises.
            log_wrapped(failure);
            parsed = false;
        }
        if (!parsed) {
            release_system();
            throw GluckBadResource(where, "Parse failed", resource);
        }
        take_system();
        return true;
    }
    if (name == "Paused")
        return converter::convert(value, &paused_);
    return Node::OnAttribute(parser, name, value);
}

// Reads a system written inline as a child element, using the parser already at work.
// take_system() has to come after the parse, since it reads the capacity and emission rate.
bool Emitter::OnNode(xml::StreamResourceImpl& parser, const String& name)
{
    if (name != "ParticleSystem")
        return Node::OnNode(parser, name);
    release_system();
    system_ = new particles::ParticleSystem(String());
    if (!parser.ParseObject(*system_))
        return false;
    take_system();
    return true;
}

} // namespace norv::lib3d::node
