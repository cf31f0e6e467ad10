/*
 * Checks that a Preloader keeps a numbered set of pictures, atlases and symbol atlases loaded for
 * as long as it lives, and no longer. The cases that load write tiny files under the names the set
 * itself reports, into a temporary program folder. They then make the Preloader or a texture
 * handle and wait until no realisation is pending. The results are read from the engine's static
 * caches, which all users of a picture share, so a case must let go of everything before it can
 * expect an empty cache.
 */
#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "norv/animate/soul.h"
#include "norv/application/window_creator.h"
#include "norv/core/filesystem_string.h"
#include "norv/core/path_macros.h"
#include "norv/core/temp_folder.h"
#include "norv/lib3d/hard/directx8/creator.h"
#include "norv/lib3d/hard/directx8/hardware.h"
#include "norv/lib3d/hard/manager.h"
#include "norv/lib3d/material/atlas.h"
#include "norv/lib3d/material/realisation.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/node/text/symbol_atlas.h"
#include "norv/lib3d/node/text_library.h"
#include "platform/d3d9_gl.h"
#include "playfield_fixture.h"
#include "quobble/play/preloader.h"

namespace {

using norv::lib3d::material::AtlasRepCache;
using norv::lib3d::material::SimpleRepCache;
using norv::lib3d::material::TextureDefinition;

std::vector<std::string> Texts(const std::vector<norv::String>& names)
{
    std::vector<std::string> texts;
    for (const norv::String& name : names)
        texts.emplace_back(name.begin(), name.end());
    return texts;
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The length is compared first: with a text shorter than the tail the unsigned subtraction
    // would wrap round to a huge position, and compare() would throw.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A 2 x 2 picture.
std::string Picture()
{
    // A binary PPM: the header gives width 2, height 2 and top value 255, then come 2 * 2 * 3 = 12
    // bytes of colour, all the same grey.
    return "P6 2 2 255\n" + std::string(12, '\x7f');
}

std::string Face()
{
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", std::ios::binary);
    // A missing font is reported but does not stop the case: the read below then gives an empty
    // string, and an empty face file is written.
    if (!in)
        ADD_FAILURE() << "fonts-dejavu-core is not installed";
    return {std::istreambuf_iterator<char>(in), {}};
}

const TextureDefinition Key(const std::string& name)
{
    return TextureDefinition(norv::FilesystemString(name.c_str(), true), false);
}

// The game's side of loading: a program folder read through the game's
// sources by the background loader, pictures realised by the material pumps
// for the game's graphics device (off screen), fonts through the text
// library.
class PreloaderTest : public testing::Test {
protected:
    PreloaderTest()
    {
        const auto& devices = norv::lib3d::hard::directx8::Creator::get_hardwares();
        if (devices.empty() || !devices[0]->set_mode(window_.get_window(), {"No (Window mode)", "0", "0", "None"}))
            ADD_FAILURE() << "no graphics device";
    }
    // The body runs before the members are destroyed, so the devices stop while their window and
    // the graphics runtime are still there. The program folder is a static setting and is cleared
    // so that it does not point at the temporary folder once that is gone.
    ~PreloaderTest() override
    {
        for (norv::lib3d::hard::directx8::Hardware* device : norv::lib3d::hard::directx8::Creator::get_hardwares())
            device->stop_mode();
        norv::PathMacros::set_app_folder(norv::String());
    }

    // Every file of the set: pictures, atlases over a picture of their own,
    // and symbol atlases over a TrueType font.
    void WriteFiles(int set) const
    {
        for (const std::string& name : Texts(Preloader::Names(set))) {
            if (EndsWith(name, ".atlas")) {
                // Cuts the six characters of ".atlas": "data/shapes/bomb.atlas" gets its picture
                // from "data/shapes/bomb_sheet", a name that is not in the set.
                const std::string sheet = name.substr(0, name.size() - 6) + "_sheet";
                app_.write(sheet + ".ppm", Picture());
                app_.write(name, "<Atlas TextureSrc=\"" + sheet + "\"><Frame Name=\"a\" Rect=\"0 0 2 2\"/></Atlas>");
            } else if (EndsWith(name, ".symdict")) {
                // The symbol atlas needs a chain of files: it names the font, and the font names
                // the face.
                app_.write("data/fonts/face.ttf", Face());
                app_.write("data/fonts/digits.font", "<TrueTypeFont Face=\"data/fonts/face.ttf\" Size=\"20\"/>");
                app_.write(name, "<SymbolAtlas><Font Name=\"data/fonts/digits.font\"/>"
                                 "<Dictionary Value=\"0123456789\"/></SymbolAtlas>");
            } else {
                // The set's picture names have no extension; the file on disk needs one.
                app_.write(name + ".ppm", Picture());
            }
        }
    }

    // Waits for the loading to finish, at most ten seconds. The ASSERT returns from this function
    // alone, so after a timeout the calling case goes on and its own checks fail as well.
    static void Realise()
    {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (norv::lib3d::material::realise_pending() != 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), give_up) << "realisation never ends";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Whether the name is held in its cache, read.
    static bool IsLoaded(const std::string& name)
    {
        // This cache is asked only for its count, not for a name; one is the right number because
        // set 1 holds a single symbol atlas.
        if (EndsWith(name, ".symdict"))
            return norv::lib3d::node::text::SymbolAtlas::cached_count() == 1;
        if (EndsWith(name, ".atlas")) {
            const AtlasRepCache::Map* atlases = AtlasRepCache::get_map();
            // The map is null, not empty, while the cache holds nothing, so it must be checked
            // before the search.
            if (atlases == nullptr)
                return false;
            const auto found = atlases->find(norv::FilesystemString(name.c_str(), true));
            return found != atlases->end() && found->second.rep->is_realised() &&
                   found->second.rep->get_frame_count() == 1 && found->second.rep->get_picture_width(false) == 2;
        }
        const SimpleRepCache::Map* pictures = SimpleRepCache::get_map();
        if (pictures == nullptr)
            return false;
        const auto found = pictures->find(Key(name));
        return found != pictures->end() && found->second.rep->is_realised() &&
               found->second.rep->get_width(false) == 2;
    }

    norv::testing_support::TempFolder app_;
    // The flag exists only to run the call at this point of the member order: after the temporary
    // folder is made and before the reader, which takes the program folder when it is built.
    // Moving the member would break that.
    const bool app_folder_set_ = (norv::PathMacros::set_app_folder(norv::String(app_.path().c_str())), true);
    playfield_testing::Reading reading_;
    const norv::animate::Soul::Creator souls_;
    const norv::lib3d::node::TextLibrary text_library_;
    const norv::lib3d::hard::Manager::Creator devices_;
    norv::WindowCreator window_{64, 48, false};
    const norv::lib3d::hard::directx8::Creator gl_{norv::platform::d3d9::load_gl_runtime(true)};
};

TEST_F(PreloaderTest, names_each_set_textures_first)
{
    const std::vector<std::string> scenery = {
        "data/decorations/water1", "data/decorations/water2", "data/decorations/water3", "data/decorations/cloud1",
        "data/decorations/cloud2", "data/decorations/cloud3", "data/decorations/cloud4"};
    const std::vector<std::string> play = {"data/shapes/bottle",
                                           "data/tutorials/frame",
                                           "data/achievements/achievement_frame",
                                           "data/monsters/monster_blue.atlas",
                                           "data/monsters/monster_red.atlas",
                                           "data/monsters/monster_yellow.atlas",
                                           "data/monsters/monster_purple.atlas",
                                           "data/monsters/monster_orange.atlas",
                                           "data/shapes/lightning.atlas",
                                           "data/shapes/bomb.atlas",
                                           "data/fonts/score.symdict"};
    EXPECT_EQ(Texts(Preloader::Names(0)), scenery);
    EXPECT_EQ(Texts(Preloader::Names(1)), play);
    // Numbers outside the known sets, negative ones included, give an empty list and no error.
    EXPECT_TRUE(Preloader::Names(2).empty());
    EXPECT_TRUE(Preloader::Names(-1).empty());
}

TEST_F(PreloaderTest, keeps_every_name_of_its_set_loaded_until_it_goes)
{
    for (const int set : {0, 1}) {
        SCOPED_TRACE(set);
        WriteFiles(set);
        {
            // The block ends the Preloader before the cache checks below. Those also make sure
            // that set 1 starts with nothing left over from set 0.
            const Preloader preloader(set);
            Realise();
            EXPECT_EQ(preloader.GetCount(), Preloader::Names(set).size());
            for (const std::string& name : Texts(Preloader::Names(set)))
                EXPECT_TRUE(IsLoaded(name)) << name;
        }
        EXPECT_EQ(SimpleRepCache::get_map(), nullptr);
        EXPECT_EQ(AtlasRepCache::get_map(), nullptr);
        EXPECT_EQ(norv::lib3d::node::text::SymbolAtlas::cached_count(), 0u);
    }
}

// What preloading is for: a picture the field lets go of stays read, and the
// next user has it at once.
TEST_F(PreloaderTest, a_preloaded_picture_outlives_its_other_users)
{
    WriteFiles(0);
    const Preloader preloader(0);
    const norv::FilesystemString name("data/decorations/cloud2", true);
    {
        norv::lib3d::material::TextureHandle cloud(name, false);
        Realise();
        EXPECT_EQ(cloud.get_width(), 2);
    }
    norv::lib3d::material::TextureHandle again(name, false);
    // There is no Realise() before this line: the width is known at once only because the
    // Preloader kept the picture when the first handle went.
    EXPECT_EQ(again.get_width(), 2);
}

TEST_F(PreloaderTest, other_sets_keep_nothing)
{
    // No files are written, as an empty set asks for none.
    const Preloader preloader(2);
    EXPECT_EQ(preloader.GetCount(), 0u);
    EXPECT_EQ(SimpleRepCache::get_map(), nullptr);
    EXPECT_EQ(AtlasRepCache::get_map(), nullptr);
}

} // namespace
