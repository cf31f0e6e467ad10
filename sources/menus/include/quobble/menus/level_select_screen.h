#pragma once
// The level map ("LevelSelectScreen"): the levels of the chosen mode as
// pages of 4 rows of 6 buttons in a paged scroll, one dot per page. Each
// button shows the level's number, its lock chain or type picture and its
// best score; an unlocked one starts its level on the game screen. The map
// only shows what the player's level profiles hold; the level list decides
// what a finished level unlocks.

#include <optional>
#include <vector>

#include "norv/lib3d/node/node.h"
#include "quobble/menus/menu_screen.h"
#include "quobble/menus/page_dots.h"

namespace game::controls {
class ScrollImpl;
}

struct LevelProfile;

class LevelSelectScreen : public MenuScreen {
public:
    static constexpr int levels_per_page = 24;
    static constexpr int rows = 4;
    static constexpr int columns = 6;

    // The mode is the one the main menu chose, read when the screen is made.
    LevelSelectScreen();
    // Leaves the cheat; the base takes the dot's animation off the player.
    ~LevelSelectScreen() override;

    void OnSetup() override;
    // Advances the game's animation player.
    void OnUpdate(double seconds) override;

    int GetMode() const { return mode_; }
    int GetPageCount() const { return page_count_; }
    // Where dot j of the map's pages lies (x from the camera's centre).
    norv::math::Vector3<float> GetDotPosition(int page) const;

    // The handlers of the screen's controls.
    void OnStoreButton();
    void OnBackButton();
    void OnLeftButton();
    void OnRightButton();
    void OnLevelButton(std::size_t entry);
    void OnPageChanged(int page);
    // The map's shortcut: every level unlocked; the level of the lowest
    // number gets the balance's "ZenPrice" as its score, and a level without
    // a score gets 100.
    void OnUnlockAll();

private:
    // A level's button, its clone of "LevelButton" and the player's profile.
    struct LevelEntry {
        game::controls::Button* button;
        norv::lib3d::node::Node* node;
        LevelProfile* profile;
    };

    void ShowTotalScore();
    void MakeLevelButtons(game::controls::Button& templet, norv::lib3d::node::Node& template_node,
                          norv::lib3d::node::Node& root, const norv::lib3d::node::Node& offset);
    // The number, chain, score, type picture and frame of a level's clone.
    void ShowLevel(const LevelEntry& entry);
    void ShowScore(const LevelEntry& entry);
    void ShowUnlocked(const LevelEntry& entry);
    // Where the grid's place (from 0) lies under "ButtonsRoot", step being
    // the column and row steps.
    norv::math::Vector3<float> PlacePosition(int place, const norv::math::Vector3<float>& step) const;
    // The sign and its words in the place after the highest level, on the
    // last page; a full last page leaves no place for them.
    void PlaceSign(norv::lib3d::node::Node& root, const norv::lib3d::node::Node& buttons_root,
                   const norv::lib3d::node::Node& offset, int highest);

    int mode_;
    int page_count_ = 1;
    int cheat_connection_ = -1;
    // Pages are reported once setup has shown the first.
    bool set_up_ = false;
    std::optional<PageDots> dots_;
    // In level-number order.
    std::vector<LevelEntry> levels_;
    game::controls::ScrollImpl* scroll_ = nullptr;
};
