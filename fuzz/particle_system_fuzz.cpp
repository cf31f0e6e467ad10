// Reads any bytes as a particle system file, then emits and runs a few
// particles of whatever loaded.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/particles/particle_system.h"
#include "norv/resource/memory_resource.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const norv::logs::Creator log("fuzz");
    // A "Texture" makes a picture that registers with the devices.
    static const norv::lib3d::hard::Manager::Creator devices;
    if (size > INT_MAX)
        return 0;
    norv::resource::MemoryResource stream(std::vector<char>(data, data + size));
    norv::xml::StreamResource parser(&stream);
    auto* system = new norv::lib3d::particles::ParticleSystem(norv::String());
    norv::xml::Root root(*system, "ParticleSystem");
    bool loaded = false;
    try {
        loaded = parser.parse(root);
    } catch (const norv::Gluck&) {
        // Refused documents are all we ask for.
    }
    if (loaded) {
        std::vector<norv::lib3d::particles::Particle> particles(4);
        for (auto& particle : particles)
            system->emit(particle, {});
        for (int frame = 0; frame < 8; ++frame)
            system->update(particles.data(), particles.size(), 0.25f);
        norv::math::Vector2<float> uv0;
        norv::math::Vector2<float> uv1;
        system->get_frame_uv(1.5f, uv0, uv1);
    }
    system->release();
    return 0;
}
