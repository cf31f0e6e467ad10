#include "quobble/menus/store_screen.h"

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "menu_fixture.h"
#include "norv/lib3d/material/texture_handle.h"
#include "norv/lib3d/node/sprite.h"
#include "quobble/menus/like_screen.h"
#include "quobble/profiles/store_manager.h"

namespace {

using menu_testing::MenuTest;
using menu_testing::text;

constexpr int most = std::numeric_limits<int>::max();

// The game on the stores' program folder (fixtures/menus/stores), at its
// main menu: the store and the like page lie one click away, the Zen store
// behind the plain level map.
class StoreScreenTest : public MenuTest {
protected:
    StoreScreenTest()
    {
        std::filesystem::copy(QUOBBLE_STORES_TREE, app_.path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        StoreManager::Reset();
    }
    ~StoreScreenTest() override { StoreManager::Reset(); }

    // The entry "Store", "ZenStore" or "Like" built over the main menu, as
    // the game reaches it: the menu's buttons, or the map's "Store" exit.
    void Visit(const std::string& entry)
    {
        if (entry == "Store") {
            Click("storeButton");
        } else if (entry == "Like") {
            Click("facebookButton");
        } else {
            Manager().Exit("Game");
            Run(2);
            Manager().Exit("Store");
        }
        Run(1);
    }
    // The screen file with the text replaced once.
    void Edit(const std::string& file, const std::string& from, const std::string& to) const
    {
        std::string edited = app_.read(file);
        edited.replace(edited.find(from), from.size(), to);
        Write(file, edited);
    }

    norv::lib3d::node::Node& Child(const char* button, const char* name) const
    {
        norv::lib3d::node::Node* child = Node(button).find_node(norv::Atom(name), true);
        if (child == nullptr)
            throw norv::Gluck("StoreScreenTest::Child", norv::String("No node ") + name);
        return *child;
    }
    norv::lib3d::node::Text& ChildText(const char* button, const char* name) const
    {
        return dynamic_cast<norv::lib3d::node::Text&>(Child(button, name));
    }
    // The fixture's purchase pictures are N * 10 pixels wide.
    int PictureNumber(const char* button) const
    {
        auto& picture = dynamic_cast<norv::lib3d::node::Sprite&>(Child(button, "Picture"));
        return picture.get_texture()->get_width() / 10;
    }
    void ExpectScale(const char* button, float scale) const
    {
        const norv::math::Vector3<float> shown = Child(button, "PriceText").get_scale();
        EXPECT_FLOAT_EQ(shown.x, scale);
        EXPECT_FLOAT_EQ(shown.y, scale);
        EXPECT_FLOAT_EQ(shown.z, scale);
    }
    void ExpectFails(const std::string& entry, const char* where, const std::string& what)
    {
        try {
            StartMenu();
            Visit(entry);
            ADD_FAILURE() << "no norv::Gluck";
        } catch (const norv::Gluck& failure) {
            EXPECT_EQ(text(failure.get_where()), where);
            EXPECT_EQ(text(failure.get_what()), what);
        }
    }
};

TEST_F(StoreScreenTest, TheLikePagesButtonsOnlyClickAndBackReturnsToTheMenuThatOpenedIt)
{
    StartMenu();
    const MainMenuScreen* menu = &Menu();
    Visit("Like");
    ASSERT_NE(dynamic_cast<LikeScreen*>(Current().GetBackend()), nullptr);
    EXPECT_EQ(Manager().GetHistory().size(), 1u);
    struct Case {
        const char* button;
        const char* entry;
    };
    const Case cases[] = {
        {"ButtonRate", "Like"}, {"ButtonTwitter", "Like"}, {"ButtonFacebook", "Like"}, {"ButtonBack", "Menu"}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button);
        log.clear();
        Click(each.button);
        Run(1);
        EXPECT_EQ(log, std::vector<std::string>{"effect 0"});
        EXPECT_EQ(Entry(), each.entry);
    }
    EXPECT_EQ(&Menu(), menu);
    EXPECT_EQ(Manager().GetHistory().size(), 0u);
    EXPECT_EQ(ThePlayer().GetPoints(), 0);
}

// Rate and Facebook are bound when they are buttons; Twitter and Back must
// be buttons.
TEST_F(StoreScreenTest, TheLikePageNeedsOnlyTwitterAndBack)
{
    const std::string slider = "<Slider Name=\"$\"><HitTest><Rectangle Value=\"0 0 10 10\"/></HitTest></Slider>";
    struct Case {
        const char* control;
        bool as_slider;
        bool fails;
    };
    const Case cases[] = {
        {"ButtonRate", false, false}, {"ButtonFacebook", true, false}, {"ButtonTwitter", false, true},
        {"ButtonBack", true, true}};
    const std::string original = app_.read("data/stores/like.screen");
    for (const Case& each : cases) {
        SCOPED_TRACE(each.control);
        Write("data/stores/like.screen", original);
        const std::string control = each.control;
        const std::string head = "<Button Name=\"" + control + "\"";
        const std::string file = app_.read("data/stores/like.screen");
        const std::size_t begin = file.find(head);
        const std::size_t end = file.find("</Button>", begin) + std::string("</Button>").size();
        std::string replacement = each.as_slider ? slider : "";
        if (each.as_slider)
            replacement.replace(replacement.find('$'), 1, control);
        Edit("data/stores/like.screen", file.substr(begin, end - begin), replacement);
        if (each.fails) {
            ExpectFails("Like", "MenuScreen::GetButton", "Unable to find key " + control);
            continue;
        }
        StartMenu();
        Visit("Like");
        EXPECT_EQ(Entry(), "Like");
        log.clear();
        Click("ButtonTwitter");
        EXPECT_EQ(log, std::vector<std::string>{"effect 0"});
    }
}

// Button 1 opens the like page; the others grant the entry that their
// entry's identifier finds first: entry 4 shares entry 2's, and only
// "true" unlocks Zen mode. Points stop at the largest int.
TEST_F(StoreScreenTest, TheStoresButtonsGrantTheirEntriesByIdentifierAndTheFirstOpensTheLikePage)
{
    struct Case {
        const char* button;
        int before;
        const char* entry;
        int after;
        bool zen;
    };
    const Case cases[] = {
        {"Button1", 7, "Like", 7, false},          {"Button2", 7, "Store", 2007, false},
        {"Button3", 7, "Store", 3007, true},       {"Button4", 7, "Store", 4007, false},
        {"Button5", 7, "Store", 3007, true},       {"Button6", 7, "Store", 100007, false},
        {"Button6", most - 5, "Store", most, false}};
    StartMenu();
    Visit("Store");
    ASSERT_NE(dynamic_cast<StoreScreen*>(Current().GetBackend()), nullptr);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button);
        ThePlayer().SetPoints(each.before);
        ThePlayer().SetZenUnlocked(false);
        log.clear();
        Click(each.button);
        Run(1);
        EXPECT_EQ(Entry(), each.entry);
        EXPECT_EQ(ThePlayer().GetPoints(), each.after);
        EXPECT_EQ(ThePlayer().IsZenUnlocked(), each.zen);
        EXPECT_EQ(log, std::vector<std::string>{"effect 0"});
        if (Entry() == "Like") {
            // The like page's way back is the store's.
            Click("ButtonBack");
            Run(1);
            ASSERT_EQ(Entry(), "Store");
        }
    }
    // Zen bought, the main menu shows it open once it is back.
    ThePlayer().SetZenUnlocked(false);
    Click("Button3");
    log.clear();
    Click("ButtonRestore");
    EXPECT_EQ(log, std::vector<std::string>{"effect 0"});
    Click("ButtonBack");
    Run(1);
    EXPECT_EQ(Entry(), "Menu");
    EXPECT_EQ(Manager().GetHistory().size(), 0u);
    EXPECT_FALSE(Shown("UnlockMessage"));
}

// Each button shows its picture, its price as written and its description
// with "\n" and "\t" turned; a price wider than "MaxWidth" (100) shrinks to
// it, one as wide or narrower keeps its size.
TEST_F(StoreScreenTest, TheStoreShowsEachEntryAndFitsItsPriceToItsWidth)
{
    struct Case {
        const char* button;
        const char16_t* price;
        float width;
        float scale;
        const char16_t* description;
    };
    const Case cases[] = {
        {"Button1", u"$0.99", 50, 1, u"A little mana"},
        {"Button2", u"1\\n99", 50, 1, u"Some mana\nfor a while"},
        {"Button3", u"$2.99", 50, 1, u"Zen\tand mana"},
        {"Button4", u"$3.99 each", 100, 1, u"Not Zen"},
        {"Button5", u"$4.99", 50, 1, u"The pack again"},
        {"Button6", u"ENDLESS FOREVER", 150, 2.0f / 3, u"Endless mana"},
    };
    StartMenu();
    Visit("Store");
    int number = 1;
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button);
        EXPECT_EQ(PictureNumber(each.button), number++);
        norv::lib3d::node::Text& price = ChildText(each.button, "PriceText");
        EXPECT_EQ(price.get_text(), norv::WString(each.price));
        EXPECT_FLOAT_EQ(price.get_text_width(price.get_text()), each.width);
        ExpectScale(each.button, each.scale);
        EXPECT_EQ(ChildText(each.button, "PurchaseText").get_text(), norv::WString(each.description));
    }
}

// Both offers unlock Zen mode; only endless mana adds its points. The Zen
// unlock shows entry 6 with the first picture, endless mana entry 5 with the
// sixth.
TEST_F(StoreScreenTest, TheZenStoresOffersBothUnlockZenAndOnlyEndlessManaAddsPoints)
{
    struct Case {
        const char* button;
        int picture;
        const char16_t* price;
        float scale;
        int points;
    };
    const Case cases[] = {{"ButtonZenUnlock", 1, u"$5.99", 1, 7}, {"ButtonEndlessMana", 6, u"ENDLESS FOREVER", 2.0f / 3, 100007}};
    StartMenu();
    Visit("ZenStore");
    ASSERT_NE(dynamic_cast<ZenStoreScreen*>(Current().GetBackend()), nullptr);
    for (const Case& each : cases) {
        SCOPED_TRACE(each.button);
        EXPECT_EQ(PictureNumber(each.button), each.picture);
        EXPECT_EQ(ChildText(each.button, "PriceText").get_text(), norv::WString(each.price));
        ExpectScale(each.button, each.scale);
        ThePlayer().SetPoints(7);
        ThePlayer().SetZenUnlocked(false);
        log.clear();
        Click(each.button);
        EXPECT_EQ(log, std::vector<std::string>{"effect 0"});
        EXPECT_EQ(ThePlayer().GetPoints(), each.points);
        EXPECT_TRUE(ThePlayer().IsZenUnlocked());
        EXPECT_EQ(Entry(), "ZenStore");
    }
    Click("ButtonBack");
    Run(1);
    EXPECT_EQ(Entry(), "Map");
}

TEST_F(StoreScreenTest, AStoreLackingAControlOrNodeStopsNamingIt)
{
    struct Case {
        const char* entry;
        const char* file;
        const char* from;
        const char* where;
        const char* what;
    };
    const Case cases[] = {
        {"Store", "data/stores/store.screen", "Button Name=\"Button4\"", "MenuScreen::GetButton",
         "Unable to find key Button4"},
        {"Store", "data/stores/store.screen", "Button Name=\"ButtonRestore\"", "MenuScreen::GetButton",
         "Unable to find key ButtonRestore"},
        {"ZenStore", "data/stores/zen_store.screen", "Button Name=\"ButtonEndlessMana\"", "MenuScreen::GetButton",
         "Unable to find key ButtonEndlessMana"},
        {"ZenStore", "data/stores/zen_store.screen", "Button Name=\"ButtonBack\"", "MenuScreen::GetButton",
         "Unable to find key ButtonBack"},
        {"Store", "data/stores/store.scene", "Name=\"MaxWidth\"", "StoreScreen::OnSetup",
         "Node \"MaxWidth\" not found"},
        {"ZenStore", "data/stores/zen_store.scene", "Name=\"PurchaseText\"", "ZenStoreScreen::OnSetup",
         "Node \"PurchaseText\" not found"},
        {"Store", "data/stores/store.scene", "Name=\"Picture\"", "StoreScreen::OnSetup",
         "Node \"Picture\" not found"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        const std::string original = app_.read(each.file);
        const std::string from = each.from;
        Edit(each.file, from, from.substr(0, from.find("Name=")) + "Name=\"Other\"");
        ExpectFails(each.entry, each.where, each.what);
        Write(each.file, original);
    }
}

// The store shows entries 0 to 5, the Zen store 5 and 6: a shorter
// catalogue stops them with its own error.
TEST_F(StoreScreenTest, ACatalogueTooShortForAStoreStopsItNamingTheCatalogue)
{
    struct Case {
        int entries;
        const char* entry;
        const char* what;
    };
    const Case cases[] = {{5, "Store", "No purchase 5 in data/store/store.xml"},
                          {6, "ZenStore", "No purchase 6 in data/store/store.xml"},
                          {6, "Store", nullptr}};
    const std::string original = app_.read("data/store/store.xml");
    for (const Case& each : cases) {
        SCOPED_TRACE(std::to_string(each.entries) + " entries for the " + each.entry);
        // The first entries, one a line below the root's.
        std::size_t end = original.find('\n');
        for (int kept = 0; kept < each.entries; ++kept)
            end = original.find('\n', end + 1);
        Write("data/store/store.xml", original.substr(0, end + 1) + "</Store>\n");
        StoreManager::Reset();
        ASSERT_EQ(StoreManager::Instance().GetPurchaseCount(), each.entries);
        if (each.what != nullptr) {
            ExpectFails(each.entry, "StoreManager::GetPurchase", each.what);
            continue;
        }
        StartMenu();
        Visit(each.entry);
        EXPECT_EQ(Entry(), each.entry);
    }
}

// The real way in from a level: the empty bottle opens the store over the
// game screen, endless mana is bought, and back in the level the bar is
// full and play goes on.
TEST_F(StoreScreenTest, EndlessManaBoughtFromALevelFillsItsBarBackInTheLevel)
{
    StartMenu();
    Manager().Exit("Game");
    Run(2);
    GameScreen& screen = Play(1);
    const std::size_t history = Manager().GetHistory().size();
    ThePlayer().SetPoints(0);
    TheLevel().AddMana(50 - TheLevel().GetMana());
    Click("ManaButton");
    Run(1);
    ASSERT_NE(dynamic_cast<StoreScreen*>(Current().GetBackend()), nullptr);
    Click("Button6");
    Click("ButtonBack");
    Run(1);
    EXPECT_EQ(&Screen(), &screen);
    EXPECT_TRUE(TheLevel().IsRunning());
    EXPECT_EQ(TheLevel().GetMana(), Level::FullMana);
    EXPECT_EQ(ThePlayer().GetPoints(), 100000);
    EXPECT_EQ(Manager().GetHistory().size(), history);
}

} // namespace
