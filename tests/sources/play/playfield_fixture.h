#pragma once
// The stage of the playfield's unit tests:
// - a fresh copy of the generated program folder
//   (tests/sources/fixtures/playfield; scale 1, or scale 2 through
//   ScaledPlayfieldFixture) as the program's folder, read through the game's
//   resource configuration with the background loader running;
// - the engine's node types with text, and the devices' manager: Realise()
//   loads the scene's pictures and atlases through a recording device (no
//   display), so sprites know their sizes;
// - Sizes read afresh; the animation player, the shared animations, the
//   registry and the shapes' default parameters fresh for every case (their
//   field rectangle the whole field, so shapes made outside a level see the
//   field too); the engine's generator seeded with 1;
// - the game scene "data/game/field.scene" loaded under a root, and a world
//   from "data/main.world".
//
// What the folder holds (see its README.md): a 960 x 640 field (scale 1) in
// a 1136-wide game screen with OffsetX 88, floor and walls and no ceiling,
// the shape atlases and pictures, the ".anim" files of known lengths, and
// the scene's "LinksLayer", "CharactersLayer", "BubblesLayer", "FrozenLayer"
// (direct children of the field) and hidden text nodes "WinLabel",
// "LoseLabel", "BonusLabel" (under "Hud|Labels").
//
// The world dies first, then the animations, then the scene, as the game
// screen orders them. A level a test makes must die before the fixture.

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "norv/animate/soul.h"
#include "norv/application/window_creator.h"
#include "norv/core/gluck.h"
#include "norv/core/path_macros.h"
#include "norv/core/temp_folder.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/hard/recording/hardware.h"
#include "norv/lib3d/material/realisation.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/flat_node_types.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/lib3d/node/text_node_types.h"
#include "norv/lib3d/render_context.h"
#include "norv/resource/active_multithreaded.h"
#include "physics/world.h"
#include "platform/random.h"
#include "quobble/app/resource_configuration.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/instance_registry.h"
#include "quobble/kit/shared_animations.h"
#include "quobble/kit/sizes.h"
#include "quobble/play/shape.h"

namespace playfield_testing {

// The game's sources with the background loader.
class Reading : public norv::resource::ActiveMultithreaded::Creator {
public:
    Reading() : norv::logs::Creator("playfield test"), norv::resource::Creator(ResourceConfiguration) {}
};

// The game's singletons and registries as a fresh process has them.
inline void ResetGame()
{
    AnimationPlayer::Reset();
    SharedAnimations::Reset();
    InstanceRegistry::Reset();
    Sizes::Reset();
    Shape::DefaultParameters() = LevelParameters();
}

// A device that draws nothing, on a hidden window: pictures are asked for
// by the passes that would draw them.
class RecordingDevice {
public:
    RecordingDevice()
    {
        norv::lib3d::hard::Manager::add_hardware(&hardware);
        hardware.set_mode(window_.get_window(), {"No (Window mode)", "64", "48", "None"});
    }
    ~RecordingDevice() { norv::lib3d::hard::Manager::remove_hardware(&hardware); }
    RecordingDevice(const RecordingDevice&) = delete;
    RecordingDevice& operator=(const RecordingDevice&) = delete;

private:
    const bool offscreen_ = (setenv("SDL_VIDEODRIVER", "offscreen", 0), true);
    norv::WindowCreator window_{64, 48, false};

public:
    norv::lib3d::hard::recording::Hardware hardware{"playfield test"};
};

class PlayfieldFixture : public ::testing::Test {
protected:
    explicit PlayfieldFixture(const char* folder = QUOBBLE_PLAYFIELD) : folder_(folder) {}
    ~PlayfieldFixture() override
    {
        world_.reset();
        AnimationPlayer::Reset();
        root_.delete_children();
        ResetGame();
        norv::PathMacros::set_app_folder(norv::String());
    }

    // The field: the game scene's root, whose direct children are the layers.
    norv::lib3d::node::Node* field() const { return field_; }
    norv::lib3d::node::RootNode& root() { return root_; }
    physics::World& world() { return *world_; }
    static AnimationPlayer& player() { return AnimationPlayer::Instance(); }
    // A node of the scene by name, searched at any depth; a test fails when
    // it is missing.
    norv::lib3d::node::Node* find(const char* name) const
    {
        norv::lib3d::node::Node* node = field_->find_node(norv::Atom(name), true);
        EXPECT_NE(node, nullptr) << name;
        return node;
    }

    // A file of the program folder copy (level lists, level files ...).
    void Write(const std::string& name, const std::string& text) const { app_.write(name, text); }

    // Loads every picture and atlas of the scene (through passes on a
    // recording device, made on first use): sprites know their sizes and
    // atlas frames resolve.
    void Realise()
    {
        if (!device_)
            device_ = std::make_unique<RecordingDevice>();
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            norv::lib3d::RenderContext context;
            root_.render_to_list(&device_->hardware, context);
            if (std::chrono::steady_clock::now() > give_up)
                throw norv::Gluck("PlayfieldFixture::Realise", "The pictures never finished loading");
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (norv::lib3d::material::realise_pending() != 0);
    }

    // The world steps count times by dt, then the animations move on by the
    // same time, as a frame of the game does.
    void Step(float dt, int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            world_->Step(dt);
            player().Update(dt);
        }
    }

private:
    bool Copy() const
    {
        std::filesystem::copy(folder_, app_.path(), std::filesystem::copy_options::recursive);
        return true;
    }
    bool Prepare() const
    {
        ResetGame();
        norv::platform::srand15(1);
        const Sizes& sizes = Sizes::Instance();
        Shape::DefaultParameters().field_rectangle = {0, 0, sizes.GetGameFieldWidth(), sizes.GetGameFieldHeight()};
        return true;
    }

    const char* folder_;
    norv::testing_support::TempFolder app_;
    const bool copied_ = Copy();
    // Before the resources, which take the folder when they are made.
    const bool app_folder_set_ = (norv::PathMacros::set_app_folder(norv::String(app_.path().c_str())), true);
    Reading reading_;
    norv::animate::Soul::Creator souls_;
    norv::lib3d::hard::Manager::Creator devices_;
    norv::lib3d::node::EngineNodeTypes types_;
    norv::lib3d::node::FlatNodeTypes flat_types_;
    norv::lib3d::node::TextLibrary text_library_;
    norv::lib3d::node::TextNodeTypes text_types_;
    std::unique_ptr<RecordingDevice> device_;
    const bool prepared_ = Prepare();
    norv::lib3d::node::RootNode root_{"root"};
    norv::lib3d::node::Node* field_ = norv::lib3d::node::create_from_resource(
        norv::Atom("field"), &root_, norv::FilesystemString("data/game/field.scene", true));
    std::unique_ptr<physics::World> world_ =
        physics::World::CreateFromResource(norv::FilesystemString("data/main.world", true));
};

// The same stage at scale 2: a 1920 x 1280 field in a 2272-wide screen with
// OffsetX 176, the world's walls moved with it.
class ScaledPlayfieldFixture : public PlayfieldFixture {
protected:
    ScaledPlayfieldFixture() : PlayfieldFixture(QUOBBLE_PLAYFIELD_X2) {}
};

} // namespace playfield_testing
