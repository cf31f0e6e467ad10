// Reads any bytes as a level's tutorial script, "data/tutorials/fuzz.tutorial",
// beside hint scenes it may name (plain ones, a boxed one and one that does
// not load) and the frame atlas, then plays it as a level does: turn ends,
// the events the game tells hints, hint time and a click on the hint.
// Everything a bad script does must end in the engine's exception.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "game/controls/control_collection.h"
#include "game_files_fuzz.h"
#include "norv/animate/soul.h"
#include "norv/core/gluck.h"
#include "norv/core/scoped_variable.h"
#include "norv/core/temp_folder.h"
#include "norv/lib3d/node/factory.h"
#include "norv/lib3d/node/root_node.h"
#include "quobble/kit/animation_player.h"
#include "quobble/play/turn_tracker.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/tutorial/tutorial.h"
#include "quobble/tutorial/tutorial_frame_atlas.h"
#include "quobble/tutorial/tutorial_node_types.h"

namespace {

const fuzz_support::GameFiles::Files game_files = {
    {"data/tutorials/a.scene", "<Scene><Node Name='Inside'/></Scene>"},
    {"data/tutorials/b.scene", "<Scene><Node Name='Inside'/></Scene>"},
    {"data/tutorials/boxed.scene",
     "<Scene><Node Name='Holder' Position='100 200 0'><TutorialNode Name='Frame'/></Node></Scene>"},
    {"data/tutorials/broken.scene", "<Scene><Node Name='Inside'>"},
    {"data/tutorials/frame.atlas",
     "<Atlas><Frame Name='fill' Width='6' Height='4'/><Frame Name='cornerLB' Width='6' Height='4'/>"
     "<Frame Name='cornerLT' Width='6' Height='4'/><Frame Name='cornerRB' Width='6' Height='4'/>"
     "<Frame Name='cornerRT' Width='6' Height='4'/><Frame Name='sideB' Width='6' Height='4'/>"
     "<Frame Name='sideT' Width='6' Height='4'/><Frame Name='sideR' Width='6' Height='4'/>"
     "<Frame Name='sideL' Width='6' Height='4'/><Frame Name='arrow' Width='6' Height='4'/></Atlas>"},
    // The player a hint for endless mana asks about.
    {"data/levels/levels.list", "<Levels><Level Number='1' Free='true'/></Levels>"},
    {"data/achievements/achievements.xml", "<Achievements/>"},
};

// The player's folder lives in a temporary folder of the run's own, set
// before any path is made.
struct Engine {
    norv::testing_support::TempFolder data;
    norv::testing_support::ScopedVariable data_home{"XDG_DATA_HOME", data.path()};
    fuzz_support::GameFiles files{"data/tutorials/fuzz.tutorial", game_files};
    norv::animate::Soul::Creator souls;
    norv::lib3d::node::EngineNodeTypes types;
    TutorialNodeTypes tutorial_types;
};

void play(Tutorial& tutorial)
{
    TurnTracker turns(nullptr);
    for (int turn = 0; turn < 4; ++turn) {
        tutorial.CheckConditions(turns, {turn == 3, turn > 0, 10.0f * static_cast<float>(turn)});
        tutorial.OnEvent(turn % 2 == 0 ? "OnClickBottle" : "ManaNotDanger");
        tutorial.AddHintTime(2.0f);
        tutorial.HintDisablesGameActions();
        if (turn == 2 && tutorial.IsHintShown())
            tutorial.HideHint();
        turns.EndTurn();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Engine engine;
    engine.files.SetInput(data, size);
    norv::lib3d::node::RootNode root(norv::Atom("field"));
    game::controls::ControlCollection controls;
    try {
        if (const std::unique_ptr<Tutorial> tutorial = Tutorial::Load("fuzz", &root, controls))
            play(*tutorial);
    } catch (const norv::Gluck&) {
    }
    // The atlas is read again, so each input starts alike.
    TutorialFrameAtlas::Reset();
    return 0;
}
