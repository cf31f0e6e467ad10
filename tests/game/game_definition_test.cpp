/*
 * Reads game files from memory and checks what the definition takes from them and what the root
 * built from it receives. Bad input shows in two ways, and the tests keep them apart: a resource
 * that cannot be loaded or an incomplete window size throws with a message, while unknown names
 * and malformed numbers make the load return false. Debug scenes are a third case, since they are
 * read when the root is created and so fail there. Tests that expect failure load into a fresh
 * definition, not the fixture's.
 */
#include "game/game_definition.h"

#include <gtest/gtest.h>

#include "game/flow/manager.h"
#include "game/screen_manager.h"
#include "game/services/text_service.h"
#include "framework_fixture.h"

namespace game {
namespace {

using testing_support::failure_of;
using testing_support::text;

class GameDefinitionTest : public testing_support::FrameworkTest {
protected:
    // Serves the fixture's files with these added or replaced.
    void serve_with(std::map<std::string, std::string> changes)
    {
        // Starting from a fresh copy of the standard set means that changes from an earlier call
        // are not carried over into this map.
        auto files = testing_support::framework_files();
        for (auto& [name, content] : changes)
            files[name] = content;
        serve(files);
    }
};

TEST_F(GameDefinitionTest, TheGameFileGivesWindowFlowStringsAndCursor)
{
    start();
    EXPECT_EQ(definition.GetWindowWidth(), 640u);
    EXPECT_EQ(definition.GetWindowHeight(), 480u);
    // The game file says data/Cursor.scene; the path comes back in lower case.
    EXPECT_EQ(text(definition.GetCursorPath().get_text()), "data/cursor.scene");
    EXPECT_FALSE(definition.IsDebugActive());
    // The root took the flow and the text service.
    EXPECT_EQ(definition.GetFlowManager(), nullptr);
    EXPECT_NE(root->GetFlowManager(), nullptr);
    TextService* texts = root->GetService<TextService>();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(text(texts->GetText("default", "default", "game_quit")), "Really quit?");
    EXPECT_EQ(text(norv::strings::get("default/default/game_quit")), "Really quit?");
    // The global string lookup finds the phrases while the root lives. Once it is gone, the same
    // key gives the not-found text.
    root.reset();
    EXPECT_EQ(text(norv::strings::get("default/default/game_quit")), "--- Not Found ---");
}

TEST_F(GameDefinitionTest, WithoutStringsThereIsNoTextService)
{
    serve_with({{"data/test.game", "<Game><ScreenFlow><Resource Path='data/test.flow'/></ScreenFlow></Game>"}});
    start();
    EXPECT_EQ(root->GetService<TextService>(), nullptr);
}

TEST_F(GameDefinitionTest, ASecondFlowOrTableReplacesTheFirst)
{
    // Both flows are loaded, one after the other, and the later one wins. The first has a start
    // name but no entries, so the current entry Menu can come only from the second.
    serve_with({{"data/test.game", "<Game><ScreenFlow><Resource Path='data/other.flow'/></ScreenFlow>"
                                   "<ScreenFlow><Resource Path='data/test.flow'/></ScreenFlow>"
                                   "<Strings><Resource Path='data/strings.xml'/></Strings>"
                                   "<Strings><Resource Path='data/more.xml'/></Strings></Game>"},
                {"data/other.flow", "<Flow Start='Other'/>"},
                {"data/more.xml", "<Chapter Name='c'><Section Name='s'><Phrase Name='p' Value='v'/></Section>"
                                  "</Chapter>"}});
    start();
    EXPECT_EQ(root->GetScreenManager().GetCurrentEntry()->GetName(), "Menu");
    EXPECT_EQ(text(root->GetService<TextService>()->GetText("c", "s", "p")), "v");
    EXPECT_EQ(text(norv::strings::get("c/s/p")), "v");
}

TEST_F(GameDefinitionTest, ADebugSceneIsReadOnlyWhenActive)
{
    const char* const debug_scene = "<Scene><CameraParallel Name='Camera'/><Node Name='Panel'><Node Name='FPS'/>"
                                    "</Node></Scene>";
    // The path leads to a scene that is not served. It is recorded all the same, and as it is not
    // opened, start() goes through.
    serve_with({{"data/test.game", "<Game><ScreenFlow><Resource Path='data/test.flow'/></ScreenFlow>"
                                   "<Debug Activate='false'><Resource Path='data/missing.scene'/></Debug></Game>"}});
    start();
    EXPECT_FALSE(definition.IsDebugActive());
    EXPECT_EQ(text(definition.GetDebugScenePath().get_text()), "data/missing.scene");
    EXPECT_EQ(root->GetOverlay(), nullptr);

    // A null scene stands for a file that is not served and gives "Failed to load"; a scene that
    // is served but unfit gives "Parse failed". The last three have Camera missing, as a plain
    // Node, or below Panel, and none of them holds a Text.
    const struct {
        const char* scene;
        std::vector<std::string> failure;
    } cases[] = {
        {nullptr, {"game::GameDefinition::CreateRoot", "Failed to load", "data/debug.scene"}},
        {"<Scene><Unknown/></Scene>", {"game::GameDefinition::CreateRoot", "Parse failed", "data/debug.scene"}},
        {"<Scene><Node Name='FPS'/></Scene>", {"game::GameDefinition::CreateRoot", "Parse failed", "data/debug.scene"}},
        {"<Scene><Node Name='Camera'/></Scene>",
         {"game::GameDefinition::CreateRoot", "Parse failed", "data/debug.scene"}},
        {"<Scene><Node Name='Panel'><Node Name='Camera'/></Node><Node Name='FPS'/></Scene>",
         {"game::GameDefinition::CreateRoot", "Parse failed", "data/debug.scene"}},
    };
    for (const auto& c : cases) {
        // The game names no flow, yet the failure reported is the debug scene's. Activate takes
        // TRUE here and 1 further down.
        std::map<std::string, std::string> changes = {
            {"data/test.game", "<Game><Debug Activate='TRUE'><Resource Path='data/debug.scene'/></Debug></Game>"}};
        // Leaving the key out, rather than storing an empty text, is what makes the scene a
        // missing file.
        if (c.scene != nullptr)
            changes["data/debug.scene"] = c.scene;
        serve_with(changes);
        // A new definition for each case keeps what one game file set from reaching the next.
        GameDefinition debug;
        ASSERT_TRUE(norv::xml::testing_support::load(changes["data/test.game"], debug, "Game"));
        EXPECT_TRUE(debug.IsDebugActive());
        EXPECT_EQ(failure_of([&] { debug.CreateRoot(nullptr); }), c.failure) << (c.scene ? c.scene : "missing");
    }
    // The "FPS" node must be a Text (frame_rate_overlay_test.cpp loads one).
    serve_with({{"data/debug.scene", debug_scene}});
    // This scene has its Camera as a direct child and FPS below Panel, so the plain Node type of
    // FPS is what is left to fail.
    GameDefinition debug;
    ASSERT_TRUE(norv::xml::testing_support::load(
        "<Game><Debug Activate='1'><Resource Path='data/debug.scene'/></Debug></Game>", debug, "Game"));
    EXPECT_EQ(failure_of([&] { debug.CreateRoot(nullptr); }),
              (std::vector<std::string>{"game::GameDefinition::CreateRoot", "Parse failed", "data/debug.scene"}));
}

TEST_F(GameDefinitionTest, ABadGameFileFailsWithItsMessage)
{
    // A height of 0 counts as not given, the same as a missing one. For a flow, a missing file, a
    // repeated entry name, cut-off XML and bytes that are no XML all end in the same message with
    // the path. In the byte string the g ends the hex escape; a letter from a to f there would
    // become part of it.
    const struct {
        const char* game;
        std::map<std::string, std::string> files;
        std::vector<std::string> failure;
    } cases[] = {
        {"<Game><Window Width='800'/></Game>",
         {},
         {"game::GameDefinition::OnNode", "Screen node in game properties should specify both width and height"}},
        {"<Game><Window Width='800' Height='0'/></Game>",
         {},
         {"game::GameDefinition::OnNode", "Screen node in game properties should specify both width and height"}},
        {"<Game><ScreenFlow><Resource Path='data/none.flow'/></ScreenFlow></Game>",
         {},
         {"game::flow::FlowDefinition::OnNode", "load() failed", "data/none.flow"}},
        {"<Game><ScreenFlow><Resource Path='data/bad.flow'/></ScreenFlow></Game>",
         {{"data/bad.flow", "<Flow><Entry Name='A'/><Entry Name='A'/></Flow>"}},
         {"game::flow::FlowDefinition::OnNode", "load() failed", "data/bad.flow"}},
        {"<Game><ScreenFlow><Resource Path='data/bad.flow'/></ScreenFlow></Game>",
         {{"data/bad.flow", "<Flow><Entry"}},
         {"game::flow::FlowDefinition::OnNode", "load() failed", "data/bad.flow"}},
        {"<Game><ScreenFlow><Resource Path='data/bad.flow'/></ScreenFlow></Game>",
         {{"data/bad.flow", "\xff\xfe\x01garbage"}},
         {"game::flow::FlowDefinition::OnNode", "load() failed", "data/bad.flow"}},
        {"<Game><Strings><Resource Path='data/none.xml'/></Strings></Game>",
         {},
         {"game::StringsDefinition::OnNode", "Text service couldn't parse resource", "data/none.xml"}},
        {"<Game><Strings><Resource Path='data/bad.xml'/></Strings></Game>",
         {{"data/bad.xml", "<Chapter><Section Name='s'><Phrase Value='v'/></Section></Chapter>"}},
         {"game::StringsDefinition::OnNode", "Text service couldn't parse resource", "data/bad.xml"}},
    };
    for (const auto& c : cases) {
        serve_with(c.files);
        GameDefinition bad;
        // The exception comes out of the load itself, before any root is asked for.
        EXPECT_EQ(failure_of([&] { norv::xml::testing_support::load(c.game, bad, "Game"); }), c.failure) << c.game;
    }
}

TEST_F(GameDefinitionTest, UnknownNamesAndImpossibleSizesAreRefused)
{
    // The number cases each break a different rule: trailing letters, a negative sign, 4294967296
    // as one more than 32 unsigned bits can hold, and 1e39 beyond the range of a float. 100000
    // would fit in 32 bits, so the size has a lower ceiling of its own.
    const char* games[] = {
        "<Game Other='1'/>",
        "<Game><Other/></Game>",
        "<Game><Window Width='800' Height='600' Depth='32'/></Game>",
        "<Game><Window Width='800px' Height='600'/></Game>",
        "<Game><Window Width='-800' Height='600'/></Game>",
        "<Game><Window Width='4294967296' Height='600'/></Game>",
        "<Game><Window Width='1e39' Height='600'/></Game>",
        "<Game><Window Width='100000' Height='600'/></Game>",
        "<Game><Window Width='800' Height='600'><Other/></Window></Game>",
        "<Game><Cursor><Resource Path='a' Other='b'/></Cursor></Game>",
        "<Game><Cursor Other='1'/></Game>",
        "<Game><Debug Activate='maybe'/></Game>",
        "<Game><Debug><Other/></Debug></Game>",
        "<Game><ScreenFlow><Other/></ScreenFlow></Game>",
        "<Other/>",
    };
    for (const char* game : games) {
        // These files are refused by the return value; an exception would fail the test.
        GameDefinition bad;
        EXPECT_FALSE(norv::xml::testing_support::load(game, bad, "Game")) << game;
    }
}

} // namespace
} // namespace game
