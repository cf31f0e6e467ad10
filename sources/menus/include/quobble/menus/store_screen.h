#pragma once
// The two stores over the catalogue of "data/store/store.xml". Nothing is
// paid: a click grants its entry to the current player at once. Both go
// back with "#Pop" to the screen that opened them.
//
// Each purchase button's node (found anywhere under the root) holds the
// sprite "Picture", the texts "PriceText" and "PurchaseText" and, as a
// direct child, "MaxWidth", whose x is the widest the price may be drawn:
// a wider price shrinks uniformly to that width. A missing node throws
// norv::Gluck ("StoreScreen::OnSetup" or "ZenStoreScreen::OnSetup",
// "Node \"NAME\" not found"); a missing button, "ButtonBack" or
// "ButtonRestore" GetButton's error; a catalogue too short for the store
// the catalogue's error.

#include "quobble/menus/menu_screen.h"

// Six purchase buttons, "Button1" to "Button6", showing entries 0 to 5.
class StoreScreen : public MenuScreen {
public:
    static constexpr int ButtonCount = 6;

    StoreScreen();

    void OnSetup() override;
    void OnUpdate(double seconds) override;

    // Button 1 leads to the like page and grants nothing; button n (2 to 6)
    // grants the first entry with the identifier of entry n - 1.
    void OnBuy(int button);
};

// The Zen mode's offers: "ButtonZenUnlock" shows entry 6, "ButtonEndlessMana"
// entry 5; both unlock Zen mode, and endless mana adds entry 5's points.
class ZenStoreScreen : public MenuScreen {
public:
    static constexpr int ZenUnlockEntry = 6;
    static constexpr int EndlessManaEntry = 5;

    ZenStoreScreen();

    void OnSetup() override;
    void OnUpdate(double seconds) override;

    void OnZenUnlock();
    void OnEndlessMana();
};
