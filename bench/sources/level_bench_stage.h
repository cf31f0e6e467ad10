#pragma once
// What the level benchmarks stand on: the benchmark's program folder, the
// engine a level needs without a window, and a level of the folder's list,
// started on the game scene and kept to the process's end, as the game's
// singletons are, so nothing is torn down after the engine's tables.

#include <memory>

#include "norv/animate/soul.h"
#include "norv/core/path_macros.h"
#include "norv/input/manager.h"
#include "norv/lib3d/application/node_types.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/text_library.h"
#include "norv/resource/active_multithreaded.h"
#include "platform/random.h"
#include "quobble/app/resource_configuration.h"
#include "quobble/play/level.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/tutorial/stand_alone_level_services.h"

namespace level_bench {

// The benchmark's folder stands for the program's, before any path is made.
struct ProgramFolder {
    explicit ProgramFolder(const char* folder) { norv::PathMacros::set_app_folder(folder); }
};

class Engine : public norv::resource::ActiveMultithreaded::Creator {
public:
    Engine() : norv::logs::Creator("level bench"), norv::resource::Creator(ResourceConfiguration) {}

private:
    norv::animate::Soul::Creator souls_;
    norv::lib3d::NodeTypes node_types_;
    norv::lib3d::node::TextLibrary text_library_;
    norv::lib3d::hard::Manager::Creator devices_;
    norv::input::Manager::Creator input_;
};

// Level number of the folder's list, started, with the generator seeded
// with 1.
class Stage {
public:
    Stage(const char* folder, int number) : folder_(folder)
    {
        norv::platform::srand15(1);
        Player& player = PlayerManager::InstanceWithoutFiles().GetCurrentPlayer();
        CurrentLevelProfile = &player.GetLevels().GetLevelProfile(number);
        norv::lib3d::node::load_scene_into(root_, norv::FilesystemString("data/game/field.scene", true));
        level_ = Level::Load(StandAloneLevelServices());
        level_->Start(&root_);
    }

    Level& GetLevel() { return *level_; }

private:
    ProgramFolder folder_;
    Engine engine_;
    norv::lib3d::node::RootNode root_{"root"};
    std::unique_ptr<Level> level_;
};

} // namespace level_bench
