/*
 * Gives tests a ready game without files on disk. The constructor serves the file set and
 * registers a logging backend for each screen name; start() then parses a game file into
 * definition and builds root from it. A test can alter the map from framework_files() and serve it
 * again before start(). Members are destroyed in reverse order, so root goes first, then
 * definition, with log and strings last.
 */
#pragma once
// A small game served from memory: a game file, a three-screen flow, its
// screens with their scenes and a camera file, and a string table. Every
// screen's backend logs under the screen's name.

#include <map>
#include <memory>
#include <string>

#include "game/game_definition.h"
#include "game/root.h"
#include "game_test_support.h"
#include "norv/core/string_table.h"

namespace game::testing_support {

inline std::string screen_with(const std::string& backend)
{
    // The one name is both the backend class and the scene's root name, so it has to match a
    // creator registered in FrameworkTest. It is pasted into quoted attributes without escaping.
    return "<Screen BackendClass='" + backend + "'><Scene RootName='" + backend +
           "'><Resource Path='data/board.scene'/><Camera><Resource Path='data/view.camera'/></Camera></Scene>"
           "</Screen>";
}

inline std::map<std::string, std::string> framework_files()
{
    // Blank has no screen, the exit Lost leads to an entry that is not in the flow, and
    // Cursor.scene is named but not in this map; start() works with the set all the same.
    return {
        {"data/test.game", "<Game><Window Width='640' Height='480'/>"
                           "<ScreenFlow><Resource Path='data/test.flow'/></ScreenFlow>"
                           "<Strings><Resource Path='data/strings.xml'/></Strings>"
                           "<Cursor><Resource Path='data/Cursor.scene'/></Cursor></Game>"},
        {"data/test.flow", "<Flow Start='Menu'>"
                           "<Entry Name='Menu'><Screen><Resource Path='data/menu.screen'/></Screen>"
                           "<Exit Name='Store' Entry='Store'/><Exit Name='Game' Entry='Game'/>"
                           "<Exit Name='Blank' Entry='Blank'/><Exit Name='Lost' Entry='Nowhere'/></Entry>"
                           "<Entry Name='Store'><Screen><Resource Path='data/store.screen'/></Screen>"
                           "<Exit Name='Game' Entry='Game'/></Entry>"
                           "<Entry Name='Game'><Screen><Resource Path='data/game.screen'/></Screen>"
                           "<Exit Name='Menu' Entry='$Menu'/><Exit Name='Back' Entry='#Pop'/></Entry>"
                           "<Entry Name='Blank'/>"
                           "</Flow>"},
        {"data/menu.screen", screen_with("menu")},
        {"data/store.screen", screen_with("store")},
        {"data/game.screen", screen_with("game")},
        {"data/board.scene", "<Scene><Node Name='board'><Node Name='piece'/></Node></Scene>"},
        {"data/view.camera", "<Camera><CameraParallel Width='640' Height='480' NearPlane='1' FarPlane='100'/>"
                             "</Camera>"},
        {"data/strings.xml", "<Chapter Name='default'><Section Name='default'>"
                             "<Phrase Name='game_quit' Value='Really quit?'/></Section></Chapter>"},
    };
}

class FrameworkTest : public EngineTest {
protected:
    FrameworkTest()
    {
        serve(framework_files());
        // Each creator holds name, a pointer to a string literal that stays valid, and this, so it
        // may run only while the fixture lives.
        for (const char* name : {"menu", "store", "game"})
            definition.GetBackendFactory().RegisterBackendCreator(
                name, [this, name] { return std::make_unique<LoggingBackend>(name, log); });
    }

    // Reads the game file and builds the root with its start screen.
    void start(const char* game = "data/test.game")
    {
        // The parser gets a bare pointer, so stream has to stay alive until the parse is over.
        const auto stream = norv::resource::open(norv::FilesystemString(game, true));
        norv::xml::StreamResource parser(stream.get());
        norv::xml::Root document(definition, "Game");
        // A failed assertion returns from start() alone; the calling test goes on with root not
        // built.
        ASSERT_TRUE(parser.parse(document));
        root = definition.CreateRoot(nullptr);
    }

    norv::strings::Creator strings;
    Log log;
    GameDefinition definition;
    std::unique_ptr<Root> root;
};

} // namespace game::testing_support
