/*
 * Lays out achievements as blocks on a paged scroll, with dots that mark the page. OnSetup works
 * out the page count first, because the scroll's width and the dots depend on it, and then has
 * MakeBlocks duplicate a template node for each achievement. Page changes come back through the
 * scroll's callback to OnPageChanged, which moves the dot and reports the page. The list is either
 * the one given to the second constructor or the current player's, read at setup.
 */
#include "quobble/menus/achievements_screen.h"

#include <utility>

#include "game/controls/scroll.h"
#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"
#include "quobble/achievements/achievement_base.h"
#include "quobble/achievements/achievement_collection.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/game_events.h"
#include "quobble/kit/sizes.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/screen/screen_parts.h"

namespace {

using norv::lib3d::node::Node;
using Vector3 = norv::math::Vector3<float>;

constexpr const char* achievements_screen_where = "AchievementsScreen::OnSetup";

// Gathers pointers, not copies, so the collection must outlive their use.
std::vector<const AchievementBase*> CurrentPlayersAchievements()
{
    const AchievementCollection& collection =
        AchievementCollection::Of(PlayerManager::Instance().GetCurrentPlayer());
    std::vector<const AchievementBase*> shown;
    for (int i = 0; i < collection.GetCount(); ++i)
        shown.push_back(collection.GetAt(i));
    return shown;
}

} // namespace

AchievementsScreen::AchievementsScreen() : MenuScreen(norv::FilesystemString("data/decorations/store.xml", true)) {}

AchievementsScreen::AchievementsScreen(std::vector<const AchievementBase*> shown) : AchievementsScreen()
{
    // Even an empty list counts as given: given_ then holds a value, and OnSetup does not fall
    // back to the current player.
    given_ = std::move(shown);
}

void AchievementsScreen::OnSetup()
{
    // The menu lies below in the history: the flow routes "Menu" back to it.
    BindButton("ButtonBack", [this] { GetScreenManager().ExitClearingHistory("Menu", false); }, true);
    // Both handlers use dots_, which is filled only further down, so they must not run before
    // OnSetup has got that far.
    BindButton("ButtonLeft", [this] { dots_->Previous(); }, false);
    BindButton("ButtonRight", [this] { dots_->Next(); }, false);
    game::ScreenSite& site = *GetSite();
    scroll_ = &FindScroll(site, "scroll", achievements_screen_where);

    const std::vector<const AchievementBase*> shown = given_ ? *given_ : CurrentPlayersAchievements();
    const int count = static_cast<int>(shown.size());
    // Rounds up: were per_page 6, then 6 entries would give 5 / 6 + 1 = 1 page and 7 would give 6
    // / 6 + 1 = 2. An empty list still gets one page, so the content keeps a width.
    const int pages = count > 0 ? (count - 1) / per_page + 1 : 1;
    scroll_->SetContentSize(Sizes::Instance().GetGameScreenWidth() * static_cast<float>(pages), 10.0f);
    // The scroll keeps its offset within the content, so setting the same offset again fits it to
    // the new size.
    scroll_->SetOffset(scroll_->GetOffset().x, scroll_->GetOffset().y);
    dots_.emplace(site, *scroll_, pages, achievements_screen_where);
    // A single page has nothing to turn to, so it gets no callback.
    if (pages >= 2) {
        scroll_->SetPageCallback([this](const game::controls::ScrollImpl::Page& page) { OnPageChanged(page.x); });
        dots_->PlaceActive(0);
        scroll_->SetPage({0, 0}, false);
    }
    MakeBlocks(shown);
    // Set only now, so that a page change during setup moves the dot but is not reported. The
    // opening page is reported just below, for a single page too.
    set_up_ = true;
    if (const auto& reported = GameEvents::Get().page_shown)
        reported(scroll_->GetCurrentPage().x);
}

void AchievementsScreen::MakeBlocks(const std::vector<const AchievementBase*>& shown)
{
    Node& root = *GetSite()->GetRootNode();
    // Three marker nodes carry measurements in their positions: the extra gap between pages, the
    // step from column to column and row to row, and the room for text, with x for the title's
    // width and y for the description's height.
    const float page_gap = FindNode(root, "AchievementBlockOffset", true, achievements_screen_where).get_position().x;
    const Vector3 step = FindNode(root, "AchievementOffset", true, achievements_screen_where).get_position();
    const Vector3 text_size = FindNode(root, "TextSize", true, achievements_screen_where).get_position();
    Node& templet = FindNode(root, "Achievement", true, achievements_screen_where);
    // Every part is found before any block is made.
    FindSprite(templet, "Picture", true, achievements_screen_where);
    FindText(templet, "Title", true, achievements_screen_where);
    FindText(templet, "Description", true, achievements_screen_where);

    const Vector3 origin = templet.get_position();
    const game::controls::CullRect cull{-step.x / 5.0f, -20.0f, step.x, 20.0f};
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const AchievementBase& achievement = *shown[i];
        const AchievementDescription& description = achievement.GetDescription();
        const int index = static_cast<int>(i);
        Node& block = *templet.duplicate();
        // Blocks fill a column downwards, then the next column. Were per_column 3 and per_page 6,
        // index 7 would be column 2, row 1, page 1: two steps and one page gap along x, one step
        // along y.
        block.set_position({origin.x + static_cast<float>(index / per_column) * step.x +
                                static_cast<float>(index / per_page) * page_gap,
                            origin.y + static_cast<float>(index % per_column) * step.y, origin.z});

        norv::String picture = norv::String("data/achievements/screen/") + description.texture_source;
        if (!achievement.IsAchieved())
            picture += "_off";
        FindSprite(block, "Picture", true, achievements_screen_where).set_texture(norv::FilesystemString(picture, true), false);

        norv::lib3d::node::Text& title = FindText(block, "Title", true, achievements_screen_where);
        title.set_text(description.title, false);
        Fit(title, text_size.x, title.get_text_width(description.title));
        norv::lib3d::node::Text& text = FindText(block, "Description", true, achievements_screen_where);
        text.set_text(description.description, false);
        // The description is limited by height, not width, and is measured after its text is set,
        // as get_text_height reads the node's own text.
        Fit(text, text_size.y, text.get_text_height());

        scroll_->AddNode(&block, cull);
    }
    // The template is no block; it goes with the screen's tree no more.
    delete &templet;
}

// Only shrinks, by the same factor on each axis: measured 150 against size 100 gives a scale of
// about 0.67, while 80 against 100 leaves the node as it is.
void AchievementsScreen::Fit(Node& text, float size, float measured)
{
    if (measured > size) {
        const float scale = size / measured;
        text.set_scale({scale, scale, scale});
    }
}

void AchievementsScreen::OnUpdate(double seconds)
{
    AnimationPlayer::Instance().Update(static_cast<float>(seconds));
}

void AchievementsScreen::OnPageChanged(int page)
{
    dots_->MoveActive(page);
    if (!set_up_)
        return;
    if (const auto& reported = GameEvents::Get().page_shown)
        reported(page);
}
