/*
 * Fills two store menus with the entries of StoreManager and applies a pressed button's entry to
 * the current player. Each OnSetup passes its entries through ShowPurchase, which writes them onto
 * the button's node, and then binds that button to a handler. The handlers change the player
 * through Grant or set the Zen flag directly. The player is looked up at the press, not at setup,
 * so a change of player in between is respected.
 */
#include "quobble/menus/store_screen.h"

#include <algorithm>
#include <limits>
#include <string>

#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/sprite.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/profiles/store_manager.h"
#include "quobble/screen/screen_parts.h"

namespace {

constexpr const char* store_where = "StoreScreen::OnSetup";
constexpr const char* zen_store_where = "ZenStoreScreen::OnSetup";

// The entry on its button's node: the picture, the price fitted to the
// node's "MaxWidth", the description with its "\n" and "\t" turned into a
// line feed and a tab.
void ShowPurchase(game::ScreenSite& site, const char* button, const char* picture, const Purchase& purchase,
                  const char* where)
{
    norv::lib3d::node::Node& node = FindNode(*site.GetRootNode(), button, true, where);
    FindSprite(node, "Picture", true, where).set_texture(norv::FilesystemString(picture, true), false);
    norv::lib3d::node::Text& price = FindText(node, "PriceText", true, where);
    price.set_text(purchase.price, false);
    // The x position of the "MaxWidth" node is the widest the price may be, so moving that node in
    // the scene changes the limit.
    const float widest = FindNode(node, "MaxWidth", false, where).get_position().x;
    const float width = price.get_text_width(purchase.price);
    // A price without a width (no font) has nothing to fit.
    if (width > 0 && widest < width) {
        // With a limit of 90 and a price 120 wide the scale is 0.75; a price that already fits
        // keeps its scale.
        const float scale = widest / width;
        price.set_scale({scale, scale, scale});
    }
    FindText(node, "PurchaseText", true, where).set_text(purchase.text, true);
}

// The points held within an int rather than wrapping.
void Grant(const Purchase& purchase, bool zen_unlock)
{
    Player& player = PlayerManager::Instance().GetCurrentPlayer();
    // Widened before the addition, so the sum itself cannot overflow: 2147483647 points plus 100
    // gives 2147483747, which the clamp brings back to 2147483647.
    const long long points = static_cast<long long>(player.GetPoints()) + purchase.points;
    player.SetPoints(static_cast<int>(std::clamp<long long>(points, std::numeric_limits<int>::min(),
                                                            std::numeric_limits<int>::max())));
    // The flag is only ever set here; a purchase without the unlock leaves an earlier one in
    // place.
    if (zen_unlock)
        player.SetZenUnlocked(true);
}

void BindBackAndRestore(MenuScreen& screen)
{
    // The screen is captured by reference, so this binding must not be called after the screen is
    // gone.
    screen.BindButton("ButtonBack", [&screen] { screen.GetScreenManager().Exit("#Pop"); }, true);
    screen.BindButton("ButtonRestore", [] {}, true);
}

} // namespace

StoreScreen::StoreScreen() : MenuScreen(norv::FilesystemString("data/decorations/store.xml", true)) {}

void StoreScreen::OnSetup()
{
    const StoreManager& store = StoreManager::Instance();
    for (int button = 1; button <= ButtonCount; ++button) {
        const std::string name = "Button" + std::to_string(button);
        const std::string picture = "data/store/purchase" + std::to_string(button);
        // Buttons and pictures count from 1, store entries from 0: "Button3" shows "purchase3" and
        // entry 2.
        ShowPurchase(*GetSite(), name.c_str(), picture.c_str(), store.GetPurchase(button - 1), store_where);
        // The number is captured by value because the loop variable is gone by the time of a
        // press.
        BindButton(name.c_str(), [this, button] { OnBuy(button); }, true);
    }
    BindBackAndRestore(*this);
}

void StoreScreen::OnUpdate(double) {}

void StoreScreen::OnBuy(int button)
{
    // The first button grants nothing; it leaves through the "Like" exit.
    if (button == 1) {
        GetScreenManager().Exit("Like");
        return;
    }
    const StoreManager& store = StoreManager::Instance();
    // The entry is looked up again by its identifier, so the grant follows what FindPurchase
    // returns for it.
    const Purchase& bought = store.FindPurchase(store.GetPurchase(button - 1).identifier);
    Grant(bought, bought.zen_unlock);
}

ZenStoreScreen::ZenStoreScreen() : MenuScreen(norv::FilesystemString("data/decorations/store.xml", true)) {}

void ZenStoreScreen::OnSetup()
{
    const StoreManager& store = StoreManager::Instance();
    ShowPurchase(*GetSite(), "ButtonZenUnlock", "data/store/purchase1", store.GetPurchase(ZenUnlockEntry),
                 zen_store_where);
    BindButton("ButtonZenUnlock", [this] { OnZenUnlock(); }, true);
    ShowPurchase(*GetSite(), "ButtonEndlessMana", "data/store/purchase6", store.GetPurchase(EndlessManaEntry),
                 zen_store_where);
    BindButton("ButtonEndlessMana", [this] { OnEndlessMana(); }, true);
    BindBackAndRestore(*this);
}

void ZenStoreScreen::OnUpdate(double) {}

void ZenStoreScreen::OnZenUnlock()
{
    // Sets the flag without Grant, so the entry's points are not added.
    PlayerManager::Instance().GetCurrentPlayer().SetZenUnlocked(true);
}

void ZenStoreScreen::OnEndlessMana()
{
    // Passes true itself, so Zen is unlocked whatever the entry's own zen_unlock says.
    Grant(StoreManager::Instance().GetPurchase(EndlessManaEntry), true);
}
