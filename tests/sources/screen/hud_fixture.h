#pragma once
// The HUD's tests: the level's stage on the game screen's program folder
// (tests/sources/fixtures/game_screen), with its game scene
// "data/game/game.scene" holding every node of the HUD, the game's strings
// through the text service, and the game sound on a recording device whose
// asked-for music the test reads. A level plays with the real HUD on the
// scene; a controller can also be made on its own for a level's parameters.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "game/services/text_service.h"
#include "level_fixture.h"
#include "norv/core/string_table.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"
#include "norv/noise/recording_hardware.h"
#include "norv/xml/open_document.h"
#include "quobble/app/sound_manager.h"
#include "quobble/kit/game_events.h"
#include "quobble/screen/gui_controller.h"
#include "quobble/screen/mana_bar.h"
#include "quobble/screen/monsters_bar.h"
#include "wide_text.h"

namespace hud_testing {

using level_testing::Item;
using level_testing::LevelFile;
using level_testing::Log;
using norv::lib3d::node::Node;
using norv::lib3d::node::Sprite;
using norv::lib3d::node::Text;

constexpr float frame = 1.0f / 64;

class HudFixture : public level_testing::LevelFixture {
protected:
    HudFixture() : LevelFixture(QUOBBLE_GAME_SCREEN_TREE)
    {
        const auto strings = norv::xml::open_document(norv::FilesystemString("data/strings.xml", true));
        text_service_.Load(strings.get());
        GameEvents::Get().music_requested = [this](const std::string& name) { music.push_back(name); };
        GameSound::Install(SoundManager::Instance());
        NewScene();
    }
    ~HudFixture() override
    {
        level_.reset();
        DropHud();
        SoundManager::Reset();
        GameEvents::Get() = GameEvents();
    }

    // The game scene, loaded afresh (the earlier one and whatever uses it
    // go first).
    Node& NewScene()
    {
        level_.reset();
        DropHud();
        delete scene_;
        scene_ = norv::lib3d::node::create_from_resource(norv::Atom("game"), &root(),
                                                         norv::FilesystemString("data/game/game.scene", true));
        return *scene_;
    }
    Node& scene() { return *scene_; }
    // A node of the game scene; the test fails when it is missing.
    template <class T = Node>
    T& Find(const char* name)
    {
        Node* node = scene().find_node(norv::Atom(name), true);
        T* typed = dynamic_cast<T*>(node);
        EXPECT_NE(typed, nullptr) << name;
        if (typed == nullptr)
            throw std::logic_error(name);
        return *typed;
    }

    // The level of the file on the game scene as it is, with the real HUD.
    Level& Play(const LevelFile& file)
    {
        DropHud();
        level_.reset();
        Write("data/levels/test.xml", file.Xml());
        CurrentLevelProfile = &CurrentPlayer().GetLevels().GetLevelProfile(1, LevelProfile::Standard);
        LevelServices services = partners_.Services();
        services.make_hud = [](Level&, Node* root, const LevelParameters& parameters) -> std::unique_ptr<LevelHud> {
            return std::make_unique<GUIController>(root, parameters);
        };
        level_ = Level::Load(std::move(services));
        level_->Start(&scene());
        return *level_;
    }
    GUIController& hud() { return *dynamic_cast<GUIController*>(level_->GetHud()); }

    // A controller of its own on the game scene, for these parameters.
    GUIController& MakeHud(const LevelParameters& parameters)
    {
        DropHud();
        parameters_ = parameters;
        own_hud_ = std::make_unique<GUIController>(&scene(), parameters_);
        return *own_hud_;
    }

    // The animations move on count frames of dt.
    static void Run(int count, float dt = frame)
    {
        for (int i = 0; i < count; ++i)
            player().Update(dt);
    }
    static bool Running(const void* target, const char* name)
    {
        return player().Find(target, norv::Atom(name)) != nullptr;
    }

    Log music;

private:
    // Its counts call it back: they go first.
    void DropHud()
    {
        if (own_hud_ != nullptr)
            player().Clear();
        own_hud_.reset();
    }

    norv::strings::Creator strings_;
    game::TextServiceImpl text_service_;
    norv::noise::hard::HardwareManager::Creator sound_devices_;
    norv::testing_support::RecordingHardware sound_;
    Node* scene_ = nullptr;
    LevelParameters parameters_;
    std::unique_ptr<GUIController> own_hud_;
};

// Shapes on a still field (no gravity, no spawning).
inline LevelFile Still(std::vector<Item> shapes, int energy = 100, int star_goal = 0)
{
    LevelFile file;
    file.shapes = std::move(shapes);
    file.properties = level_testing::StillField(energy);
    file.properties.push_back({"starCountGoal", std::to_string(star_goal)});
    return file;
}

inline void ExpectNear(const norv::math::Vector3<float>& actual, const norv::math::Vector3<float>& expected,
                       float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline LevelParameters Parameters(int energy, int star_goal)
{
    LevelParameters parameters;
    parameters.level_energy = energy;
    parameters.star_goal = star_goal;
    return parameters;
}

} // namespace hud_testing
