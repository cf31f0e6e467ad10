// The unlock popups on the playfield's stage at scale 2, with the popup
// scene, pictures and description file of the achievements' program folder
// (fixtures/menus/achievements): built under the field as a level's root,
// stacked and faded by the game's animation player.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game_files.h"
#include "norv/core/path_macros.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"
#include "playfield_fixture.h"
#include "quobble/achievements/achievement_collection.h"
#include "quobble/achievements/achievement_stack_view.h"
#include "quobble/kit/cheat_manager.h"

namespace {

using norv::lib3d::node::Node;
using norv::lib3d::node::Sprite;
using norv::lib3d::node::Text;

// A power of two, so the step is exact in binary and adding it up over hundreds of frames does not
// drift.
constexpr float frame = 1.0f / 64;
constexpr const char* popup_scene = "data/achievements/achievement.scene";

// Cuts each unit down to a char, which is enough for the plain ASCII labels compared here.
std::string Narrow(const norv::WString& text)
{
    return {text.begin(), text.end()};
}

// The whole frames that a span of seconds takes.
int Frames(double seconds)
{
    // Rounds up, with a small allowance so that a product just above a whole number does not gain
    // a frame. 1.0 s gives 64 frames, and 3.6 s is 230.4, so 231.
    return static_cast<int>(std::ceil(seconds / frame - 1e-6));
}

// Copies the whole achievements folder into the test's program folder, where single tests then
// alter or remove files without touching the originals.
class AchievementPopupTest : public playfield_testing::ScaledPlayfieldFixture {
protected:
    AchievementPopupTest()
    {
        const std::filesystem::path tree(QUOBBLE_ACHIEVEMENTS_TREE);
        // Paths are taken relative to the tree, so each file lands under the same
        // data/achievements path that the game asks for.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree / "data/achievements")) {
            if (entry.is_regular_file())
                Copy(entry.path().lexically_relative(tree).string());
        }
        // The font lies outside the folder walked above and has to be copied by name.
        Copy("data/fonts/letters.font");
    }
    // This body runs before collection_ is destroyed, so the collection outlives the manager that
    // it gave its codes to.
    ~AchievementPopupTest() override { CheatManager::Reset(); }

    void Copy(const std::string& name) const { Write(name, Original(name)); }
    // Read as binary, since pictures pass through here as well. A file that cannot be opened
    // yields an empty string, not an error.
    static std::string Original(const std::string& name)
    {
        std::ifstream in(std::string(QUOBBLE_ACHIEVEMENTS_TREE) + "/" + name, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // Deletes from the program folder, not from the tree. Removing a file that is not there is no
    // error.
    static void Remove(const std::string& name)
    {
        const norv::String folder = norv::PathMacros().normalize("%app_path%", false);
        std::filesystem::remove(std::filesystem::path(std::string(folder.begin(), folder.end())) / name);
    }

    // The achievement's popup in the field, as an unlock during a level
    // builds it.
    Node* Popup(int index)
    {
        AchievementBase& achievement = *collection().GetAt(index);
        // The parent has to be set first: without one CreatePopup returns null. The index is not
        // checked, so it must name an existing achievement.
        achievement.SetPopupParent(field());
        return achievement.CreatePopup();
    }
    // Built on first use, not in the constructor, so a test can still replace the description file
    // beforehand. After the first call a new description file has no effect.
    AchievementCollection& collection()
    {
        if (!collection_)
            collection_ = std::make_unique<AchievementCollection>();
        return *collection_;
    }
    template <class T>
    static T* Part(Node& popup, const char* name)
    {
        Node* node = popup.find_node(norv::Atom(name), true);
        // Null both when the name is missing and when the node is of another kind, which lets the
        // partial scenes below be tested without special cases.
        return node != nullptr ? dynamic_cast<T*>(node) : nullptr;
    }

    std::unique_ptr<AchievementCollection> collection_;
};

TEST_F(AchievementPopupTest, ThreeInOneTurnStackByAStepEachAndShowForThreeAndAHalfSeconds)
{
    AchievementStackView view;
    std::vector<Node*> popups;
    for (int i = 0; i < 3; ++i) {
        popups.push_back(Popup(i));
        view.Push(popups.back());
    }
    EXPECT_EQ(view.GetCount(), 3);
    // 100 units a step at scale 2.
    const float ys[] = {0, -200, -400};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(popups[i]->get_parent(), field());
        EXPECT_FLOAT_EQ(popups[i]->get_position().x, 0.0f);
        EXPECT_FLOAT_EQ(popups[i]->get_position().y, ys[i]);
        EXPECT_FLOAT_EQ(popups[i]->get_position().z, 0.0f);
    }

    // Shown from the first frame to 3.6 s: faded in, held, faded out.
    const auto transparency = [&] { return Part<Sprite>(*popups[2], "Picture")->get_transparency(); };
    // Frames(3.6) is 231, so the last frame that must still show is 230, at 3.594 s.
    const int last_shown = Frames(3.6) - 1;
    for (int frame_number = 1; frame_number <= last_shown; ++frame_number) {
        player().Update(frame);
        for (Node* popup : popups)
            ASSERT_TRUE(popup->is_visible()) << "frame " << frame_number;
        // A transparency of 0 is fully opaque, so by one second the fade in is over.
        if (frame_number == Frames(1.0)) {
            EXPECT_EQ(transparency(), 0.0);
        }
        // 3.36 s rounds up to frame 216, where the picture must be about halfway through fading
        // out.
        if (frame_number == Frames(3.36)) {
            EXPECT_GT(transparency(), 0.3);
            EXPECT_LT(transparency(), 0.7);
        }
    }
    EXPECT_EQ(view.GetCount(), 3);
    // Frames 231 to 234 end at about 3.66 s, leaving a little room past 3.6 s for the animation to
    // finish.
    for (int i = 0; i < 4; ++i)
        player().Update(frame);
    for (Node* popup : popups) {
        EXPECT_FALSE(popup->is_visible());
        // A finished popup stays in the scene until the level goes.
        EXPECT_EQ(popup->get_parent(), field());
    }
    EXPECT_EQ(view.GetCount(), 0);

    // With none showing, the next one stands in place again.
    Node* next = Popup(3);
    view.Push(next);
    // The count fell to 0, so the position starts over at 0 and does not go on to -600.
    EXPECT_FLOAT_EQ(next->get_position().y, 0.0f);
    EXPECT_EQ(view.GetCount(), 1);
}

TEST_F(AchievementPopupTest, AnEmptyFrameShowsAPlainPictureAndASetOneAnAtlasFrame)
{
    std::string descriptions = Original("data/achievements/achievements.xml");
    const std::string plain = "<Texture Src=\"narrowescape\" Frame=\"\"/>";
    // The text searched for must stand in the file exactly as written above; if it is not found,
    // replace throws and the test fails here.
    descriptions.replace(descriptions.find(plain), plain.size(), "<Texture Src=\"pair.atlas\" Frame=\"second\"/>");
    // Written before the first Popup call, which builds the collection and so reads this file.
    Write("data/achievements/achievements.xml", descriptions);

    Node& picture_popup = *Popup(0);
    Node& atlas_popup = *Popup(1);
    Realise();
    EXPECT_EQ(Narrow(Part<Text>(picture_popup, "Label")->get_text()), "MonsterFinger");
    EXPECT_EQ(Narrow(Part<Text>(atlas_popup, "Label")->get_text()), "NarrowEscape");
    // "monsterfinger" is 4 wide, the whole picture.
    auto& picture = *Part<Sprite>(picture_popup, "Picture")->get_texture();
    EXPECT_EQ(picture.get_width(), 4);
    // An unchanged coordinate means that the texture is not a part of a larger picture.
    EXPECT_FLOAT_EQ(picture.map_u(0.25f), 0.25f);
    // "second" is the right half of the atlas's picture (inset by half a
    // texel).
    auto& frame_shown = *Part<Sprite>(atlas_popup, "Picture")->get_texture();
    EXPECT_EQ(frame_shown.get_width(), 16);
    // Half of the picture is 16 wide, so the whole is 32 and half a texel is 1/64, well inside the
    // tolerance of 1/32.
    EXPECT_NEAR(frame_shown.map_u(0.0f), 0.5f, 1.0f / 32);
    EXPECT_NEAR(frame_shown.map_u(1.0f), 1.0f, 1.0f / 32);
}

TEST_F(AchievementPopupTest, AMissingSceneStopsNamingItAndAPartialOneShowsWhatItHas)
{
    struct Case {
        const char* label;
        const char* scene;
        bool label_set;
        bool picture_set;
    };
    // A part that is missing or of the wrong kind is left alone, and the other one is still filled
    // in. Swapping the kinds therefore sets neither.
    const Case cases[] = {
        {"no label", "<Scene><Sprite Name=\"Picture\"/></Scene>", false, true},
        {"no picture", "<Scene><Text Name=\"Label\"/></Scene>", true, false},
        {"parts of other kinds", "<Scene><Sprite Name=\"Label\"/><Text Name=\"Picture\"/></Scene>", false, false},
        {"nothing", "<Scene/>", false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        Write(popup_scene, each.scene);
        // The scene is read again for each popup, so one collection can serve all the cases.
        Node& popup = *Popup(0);
        Realise();
        auto* label = Part<Text>(popup, "Label");
        EXPECT_EQ(label != nullptr && Narrow(label->get_text()) == "MonsterFinger", each.label_set);
        auto* picture = Part<Sprite>(popup, "Picture");
        EXPECT_EQ(picture != nullptr && picture->get_texture() != nullptr && picture->get_texture()->get_width() == 4,
                  each.picture_set);
        // It stacks and fades as any other.
        AchievementStackView view;
        view.Push(&popup);
        player().Update(frame);
        EXPECT_TRUE(popup.is_visible());
        // Leaves the field and the player empty, so that neither this popup nor its fade reaches
        // the next case.
        delete &popup;
        player().Clear();
    }

    // Taken before the failures, to show below that neither of them leaves a half-built popup in
    // the field.
    const std::size_t children = field()->get_children().size();
    Remove(popup_scene);
    ExpectBadResource([&] { Popup(0); }, "norv::lib3d::node::create_from_resource", "error parsing resource",
                      popup_scene);
    // A scene cut off in the middle reports the same place and message as a missing one.
    Write(popup_scene, "<Scene><Sprite Name=\"Picture\"");
    ExpectBadResource([&] { Popup(0); }, "norv::lib3d::node::create_from_resource", "error parsing resource",
                      popup_scene);
    EXPECT_EQ(field()->get_children().size(), children);
}

TEST_F(AchievementPopupTest, OutsideALevelThereIsNoPopup)
{
    AchievementBase& achievement = *collection().GetAt(0);
    achievement.SetPopupParent(nullptr);
    EXPECT_EQ(achievement.CreatePopup(), nullptr);
    AchievementStackView view;
    // Push has to accept the null that CreatePopup just returned; it adds nothing to the count.
    view.Push(nullptr);
    EXPECT_EQ(view.GetCount(), 0);
}

} // namespace
