// The flat node types over the recording device, pictures held in memory.
//
// Particles: one emitter keeping 5,000 particles alive, with random starts, a
// random velocity, gravity and an alpha ramp. Frame: step the souls (the
// emitter ages, the system advances every record) and fill the render
// context (the emitter turns every particle into a camera-facing quad and
// uploads them). Target: under 1 ms per frame.
//
// Sprites: 1,000 sprites of one atlas, every one moved each frame. Frame:
// move them, walk the scene (world matrices refreshed, quads rebuilt, records
// handed to the context) and build the sprite batch's vertices and items;
// the device's drawing is not part of it. Target: under 0.5 ms per frame.

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>

#include "norv/animate/soul.h"
#include "norv/application/window_creator.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/material/realisation.h"
#include "norv/lib3d/node/emitter.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/flat_node_types.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/render_context.h"
#include "norv/lib3d/render_sprite_batch.h"
#include "norv/resource/active_multithreaded.h"
#include "norv/resource/recording_source.h"

namespace {

namespace hard = norv::lib3d::hard;
namespace node = norv::lib3d::node;

using Files = std::map<std::string, std::string>;

class Content : public norv::resource::ActiveMultithreaded::Creator {
public:
    explicit Content(const Files& files)
        : norv::logs::Creator(norv::String()),
          norv::resource::Creator([files] { return std::make_unique<norv::testing_support::RecordingSource>(files); })
    {
    }
};

// Souls, node types, the recording device and the files, for one run.
class Stage {
public:
    explicit Stage(const Files& files) : content_(files)
    {
        hard::Manager::add_hardware(&hardware);
        hardware.set_mode(window_.get_window(), {"No (Window mode)", "1024", "768", "None"});
    }
    ~Stage()
    {
        root.delete_children();
        hard::Manager::remove_hardware(&hardware);
    }

    // Passes until every picture asked for is on the device.
    void realise()
    {
        do {
            context.reset();
            root.render_to_list(&hardware, context);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (norv::lib3d::material::realise_pending() != 0);
    }

    void fill()
    {
        context.reset();
        context.viewport = {-1, 1, 1, -1};
        root.render_to_list(&hardware, context);
    }

private:
    const bool offscreen_ = setenv("SDL_VIDEODRIVER", "offscreen", 0) == 0;
    Content content_;
    const norv::animate::Soul::Creator souls_;
    const hard::Manager::Creator devices_;
    const node::EngineNodeTypes types_;
    const node::FlatNodeTypes flat_types_;
    norv::WindowCreator window_{1024, 768, false};

public:
    hard::recording::Hardware hardware{"bench adapter"};
    node::RootNode root{"root"};
    norv::lib3d::RenderContext context;
};

// A 64 x 64 32-bit BMP of a colour ramp.
std::string ramp_picture()
{
    std::string file = "BM";
    const auto put = [&file](unsigned value, int size) {
        for (int i = 0; i < size; ++i)
            file += static_cast<char>(value >> (8 * i));
    };
    put(54 + 64 * 64 * 4, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(64, 4);
    put(64, 4);
    put(1, 2);
    put(32, 2);
    for (int i = 0; i < 6; ++i)
        put(0, 4);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x)
            put(0xff000000u | static_cast<unsigned>(x * 4) << 16 | static_cast<unsigned>(y * 4), 4);
    }
    return file;
}

const std::string picture = ramp_picture();

void BM_ParticleFrame(benchmark::State& state)
{
    Stage stage({{"spark.bmp", picture},
                 {"one.scene",
                  "<Scene><ParticlesEmitter Name='e'>"
                  "<ParticleSystem MaxParticles='5000' EmissionCount='5000' Texture='spark' BlendMode='BM_ADD'"
                  " Frames='4' FrameSize='32 32'>"
                  "<StartOrigin RandomMin='-100 -100 0' RandomMax='100 100 0'/>"
                  "<StartSize Base='8 8' RandomMin='0 0' RandomMax='4 4' Homogeneous='1'/>"
                  "<StartAngle RandomMin='0' RandomMax='360'/>"
                  "<VelocityEvent RandomMin='-5 -5 0' RandomMax='5 5 0'/>"
                  "<GravityEvent/>"
                  "<AlphaEvent Time='0' Value='1'/><AlphaEvent Time='100' Value='0'/>"
                  "</ParticleSystem></ParticlesEmitter></Scene>"}});
    node::create_from_resource(norv::Atom("scene"), &stage.root, norv::FilesystemString("one.scene", true));
    norv::animate::Soul::update_all(1.0 / 60);
    stage.realise();
    for (auto _ : state) {
        norv::animate::Soul::update_all(1.0 / 60);
        stage.fill();
        stage.hardware.clear_drawings();
    }
    const auto* emitter = node::node_cast<node::Emitter>(stage.root.find_node(norv::Atom("e"), true));
    state.counters["live"] = emitter->get_live_count();
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMicrosecond);

void BM_AtlasSpriteFrame(benchmark::State& state)
{
    std::string frames;
    for (int i = 0; i < 16; ++i)
        frames += "<Frame Name='f" + std::to_string(i) + "' Rect='" + std::to_string(i % 4 * 16) + " " +
                  std::to_string(i / 4 * 16) + " 16 16'/>";
    std::string sprites;
    for (int i = 0; i < 1000; ++i)
        sprites += "<Sprite Atlas='sheet.atlas' Frame='f" + std::to_string(i % 16) + "' Position='" +
                   std::to_string(i * 37 % 1000) + " " + std::to_string(i * 53 % 700) + " 0'/>";
    Stage stage({{"sheet.bmp", picture},
                 {"sheet.atlas", "<Atlas TextureSrc='sheet'>" + frames + "</Atlas>"},
                 {"one.scene", "<Scene>" + sprites + "</Scene>"}});
    node::Node* scene =
        node::create_from_resource(norv::Atom("scene"), &stage.root, norv::FilesystemString("one.scene", true));
    stage.realise();
    float shift = 0;
    for (auto _ : state) {
        shift = shift > 10 ? 0 : shift + 0.5f;
        for (node::Node* sprite : scene->get_children()) {
            norv::math::Vector3<float> at = sprite->get_position();
            at.x += shift > 5 ? -1.0f : 1.0f;
            sprite->set_position(at);
        }
        stage.fill();
        stage.context.render_sprite_batches(&stage.hardware);
    }
    state.counters["sprites"] = static_cast<double>(stage.context.get_sprite_batches().begin()->second->get_sprite_count());
    state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AtlasSpriteFrame)->Unit(benchmark::kMicrosecond);

} // namespace
