#pragma once
// The achievements ("AchievementsScreen"): one block per achievement of the
// current player (picture, title, description) on pages of two columns of
// four in a paged scroll, one dot per page as on the level map. A picture
// not yet earned shows its "_off" copy. It always opens on the first page;
// its back button returns to the menu below it.

#include <optional>
#include <vector>

#include "quobble/menus/menu_screen.h"
#include "quobble/menus/page_dots.h"

class AchievementBase;

namespace game::controls {
class ScrollImpl;
}

class AchievementsScreen : public MenuScreen {
public:
    static constexpr int per_page = 8;
    static constexpr int per_column = 4;

    // The current player's achievements, as setup finds them.
    AchievementsScreen();
    // These, in this order; they outlive the screen.
    explicit AchievementsScreen(std::vector<const AchievementBase*> shown);

    void OnSetup() override;
    // Advances the game's animation player.
    void OnUpdate(double seconds) override;

    int GetPageCount() const { return dots_ ? dots_->GetPageCount() : 0; }
    // Where the page's dot lies (x from the camera's centre).
    norv::math::Vector3<float> GetDotPosition(int page) const { return dots_->GetPosition(page); }

    void OnPageChanged(int page);

private:
    void MakeBlocks(const std::vector<const AchievementBase*>& shown);
    // Shrinks the text uniformly to the size when it is wider or taller.
    static void Fit(norv::lib3d::node::Node& text, float size, float measured);

    std::optional<std::vector<const AchievementBase*>> given_;
    std::optional<PageDots> dots_;
    game::controls::ScrollImpl* scroll_ = nullptr;
    // Pages are reported once setup has shown the first.
    bool set_up_ = false;
};
