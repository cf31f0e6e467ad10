/*
 * Shows one mode's levels as numbered buttons on a paged scroll. The mode is fixed at construction
 * and decides the decorations, the profiles, the score colour and the remembered page. OnSetup
 * counts the pages before it makes the dots, the buttons and the sign for more levels, as all of
 * them depend on that count. Each button, its node and its profile stay together as an entry of
 * levels_, and a click on an unlocked one sets CurrentLevelProfile and leaves for the game.
 */
#include "quobble/menus/level_select_screen.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "game/controls/control_collection.h"
#include "game/controls/scroll.h"
#include "game/screen_manager.h"
#include "game/screen_site.h"
#include "linked_button.h"
#include "norv/core/gluck.h"
#include "norv/lib3d/node/root_node.h"
#include "norv/lib3d/node/sprite.h"
#include "norv/lib3d/node/text.h"
#include "quobble/kit/animation_player.h"
#include "quobble/kit/cheat_manager.h"
#include "quobble/kit/format_number.h"
#include "quobble/kit/game_events.h"
#include "quobble/kit/game_sound.h"
#include "quobble/kit/sizes.h"
#include "quobble/menus/level_pages.h"
#include "quobble/menus/zen_mode.h"
#include "quobble/profiles/balance.h"
#include "quobble/profiles/level_profile.h"
#include "quobble/profiles/player_manager.h"
#include "quobble/screen/screen_parts.h"

namespace {

using norv::lib3d::node::Node;
using norv::lib3d::node::Sprite;
using norv::lib3d::node::Text;
using Vector3 = norv::math::Vector3<float>;

constexpr const char* level_select_screen_where = "LevelSelectScreen::OnSetup";

// Zen scores are white, Standard ones dark blue.
Vector3 ScoreColour(int mode)
{
    return mode == LevelProfile::Zen ? Vector3{1.0f, 1.0f, 1.0f} : Vector3{0.03f, 0.24f, 0.4f};
}

} // namespace

// The decorations and mode_ come from the same flag, so they agree; a later change of the flag
// does not reach this screen.
LevelSelectScreen::LevelSelectScreen()
    : MenuScreen(norv::FilesystemString(ZenModeSelected() ? "data/decorations/zenlevelmap.xml"
                                                          : "data/decorations/levelmap.xml",
                                        true)),
      mode_(ZenModeSelected() ? LevelProfile::Zen : LevelProfile::Standard)
{
}

LevelSelectScreen::~LevelSelectScreen()
{
    // The callback holds this screen and must be cut before it goes. A negative number means
    // nothing was connected, and the manager may be gone already.
    if (cheat_connection_ >= 0 && CheatManager::Exists())
        CheatManager::Instance().GetMapCode().GetCallbacks().disconnect(cheat_connection_);
}

void LevelSelectScreen::OnSetup()
{
    GameSound::Instance().PlayMainTheme();
    cheat_connection_ = CheatManager::Instance().GetMapCode().GetCallbacks().connect([this] { OnUnlockAll(); });
    BindButton("storeButton", [this] { OnStoreButton(); }, true);
    BindButton("ButtonBack", [this] { OnBackButton(); }, true);
    BindButton("ButtonLeft", [this] { OnLeftButton(); }, false);
    BindButton("ButtonRight", [this] { OnRightButton(); }, false);
    ShowTotalScore();

    game::ScreenSite& site = *GetSite();
    Node& root = *site.GetRootNode();
    scroll_ = &FindScroll(site, "scroll", level_select_screen_where);
    game::controls::Button& templet = FindButton(site, "LevelButton", level_select_screen_where);
    Node& buttons_root = FindNode(root, "ButtonsRoot", true, level_select_screen_where);
    const Node& offset = FindNode(root, "ButtonsOffset", true, level_select_screen_where);
    Node& template_node = FindNode(root, "LevelButton", true, level_select_screen_where);

    // Pages reach the highest number of the mode (counting the levels would
    // leave the last ones out when a number is missing), but never outnumber
    // the levels, whatever numbers a list gives.
    int highest = 0;
    int count = 0;
    for (const LevelProfile& profile : PlayerManager::Instance().GetCurrentPlayer().GetLevels().GetLevelProfiles()) {
        if (profile.mode == mode_) {
            highest = std::max(highest, profile.number);
            ++count;
        }
    }
    // Were levels_per_page 15, highest 30 would give 29 / 15 + 1 = 2 pages and 31 would give 3.
    // Four levels with a highest number of 1000 would ask for 67 pages and get 4; a mode without
    // levels gets 1.
    page_count_ = std::min(std::max(highest - 1, 0) / levels_per_page + 1, std::max(count, 1));
    dots_.emplace(site, *scroll_, page_count_, level_select_screen_where);
    MakeLevelButtons(templet, template_node, buttons_root, offset);
    PlaceSign(root, buttons_root, offset, highest);
    scroll_->AddNode(root.find_node(norv::Atom("MoreLevels"), true), {});
    scroll_->AddNode(root.find_node(norv::Atom("MoreLevelsPicture"), true), {});
    // The template stays in the tree, so it is disabled and hidden. This waits until the buttons
    // are made, so that it cannot carry over to the duplicates.
    templet.SetEnabledFlag(false);
    template_node.set_visible(false);

    scroll_->SetContentSize(Sizes::Instance().GetGameScreenWidth() * static_cast<float>(page_count_), 10.0f);
    // Fits the current offset to the new content size, as the scroll keeps it within the content.
    scroll_->SetOffset(scroll_->GetOffset().x, scroll_->GetOffset().y);
    if (page_count_ >= 2) {
        scroll_->SetPageCallback([this](const game::controls::ScrollImpl::Page& page) { OnPageChanged(page.x); });
        // A page remembered from a longer list shows this list's last page.
        int& remembered = RememberedLevelPage(mode_);
        // Written back through the reference, so the memory itself is corrected: 4 in a list of
        // three pages becomes 2.
        remembered = std::clamp(remembered, 0, page_count_ - 1);
        dots_->PlaceActive(remembered);
        scroll_->SetPage({remembered, 0}, false);
    }
    // Page changes during setup are remembered but not reported; the opening page is reported
    // once, below.
    set_up_ = true;
    if (const auto& shown = GameEvents::Get().page_shown)
        shown(scroll_->GetCurrentPage().x);
}

// Raises the player's best total for the mode, but never lowers it: with a best of 900 and a total
// of 700, the best stays 900 while the label shows 700.
void LevelSelectScreen::ShowTotalScore()
{
    Player& player = PlayerManager::Instance().GetCurrentPlayer();
    const int total = player.GetLevels().GetTotalScore(mode_);
    if (mode_ == LevelProfile::Zen)
        player.SetBestZenTotal(std::max(player.GetBestZenTotal(), total));
    else
        player.SetBestStandardTotal(std::max(player.GetBestStandardTotal(), total));
    FindText(*GetSite()->GetRootNode(), "ScoreLabel", true, level_select_screen_where).set_text(FormatNumber(total), false);
}

void LevelSelectScreen::MakeLevelButtons(game::controls::Button& templet, Node& template_node, Node& root,
                                         const Node& offset)
{
    // In number order, the first profile of a number only, as the grid
    // shows each place once; numbers off the grid have no place.
    std::vector<LevelProfile*> shown;
    // Taken by reference, as the entries keep pointers to the player's own profiles; those must
    // stay in place while the screen lives.
    for (LevelProfile& profile : PlayerManager::Instance().GetCurrentPlayer().GetLevels().GetLevelProfiles()) {
        if (profile.mode == mode_ && profile.number >= 1 && profile.number <= page_count_ * levels_per_page)
            shown.push_back(&profile);
    }
    // The stable sort keeps profiles of one number in list order and side by side, which
    // std::unique needs to drop all but the first: numbers 3, 1, 3 become 1 and the earlier 3.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const LevelProfile* a, const LevelProfile* b) { return a->number < b->number; });
    shown.erase(std::unique(shown.begin(), shown.end(),
                            [](const LevelProfile* a, const LevelProfile* b) { return a->number == b->number; }),
                shown.end());

    const Vector3 step = offset.get_position();
    const Vector3 origin = root.get_position();
    const game::controls::ControlStatesImpl& templet_states = *templet.GetButtonImpl().GetStates();
    const game::controls::CullRect cull{origin.x - step.x * 0.5f, origin.y - 10.0f, step.x, 20.0f};
    for (LevelProfile* profile : shown) {
        Node& node = *template_node.duplicate();
        // PlacePosition counts from the buttons' root, so a duplicate under another parent is put
        // there before it is placed.
        if (node.get_parent() != &root)
            root.add_child(&node, true);
        node.set_position(PlacePosition(profile->number - 1, step));
        // ShowLevel uses only the node and the profile, so the entry can do without its button,
        // which does not exist yet.
        const LevelEntry entry{nullptr, &node, profile};
        ShowLevel(entry);

        game::controls::Button& button = AddLinkedButton(*GetSite(), node);
        // The size before push_back is the index this entry is about to get. The handler keeps the
        // index rather than a reference, as levels_ may move its entries when it grows.
        const std::size_t index = levels_.size();
        button.GetButtonImpl().Click.connect([this, index](game::controls::Control*) { OnLevelButton(index); });
        button.SetEnabledFlag(!profile->locked);
        // The button takes over the template's states, applied to its own node.
        button.GetButtonImpl().GetStates()->CopyStates(templet_states, &node);
        levels_.push_back({&button, &node, profile});
        scroll_->AddControl(&button, cull);
    }
}

// Turns a place counted from 0 into a position. Were a page 15 places in 5 columns, place 22 would
// be page 1, row 7 / 5 = 1, column 2. The column is taken from the whole place, so levels_per_page
// must be a multiple of columns.
Vector3 LevelSelectScreen::PlacePosition(int place, const Vector3& step) const
{
    const int page = place / levels_per_page;
    const int row = place % levels_per_page / columns;
    const int column = place % columns;
    return {Sizes::Instance().GetGameScreenWidth() * static_cast<float>(page) + static_cast<float>(column) * step.x,
            -static_cast<float>(row) * step.y, 0.0f};
}

void LevelSelectScreen::PlaceSign(Node& root, const Node& buttons_root, const Node& offset, int highest)
{
    Node* picture = root.find_node(norv::Atom("MoreLevelsPicture"), true);
    Node* words = root.find_node(norv::Atom("MoreLevels"), true);
    // The sign is optional: without both of its nodes, nothing is moved or hidden.
    if (picture == nullptr || words == nullptr)
        return;
    // Places count from 0, so the highest number is also the first free place after it. With 15
    // places a page and two pages, 20 leaves room on the second page, while 30 / 15 = 2 would need
    // a third, so the sign is hidden.
    if (highest / levels_per_page >= page_count_) {
        picture->set_visible(false);
        words->set_visible(false);
        return;
    }
    // Both are the root's children: the words keep their place on the sign.
    const Vector3 place = buttons_root.get_position() + PlacePosition(highest, offset.get_position());
    const Vector3 from = picture->get_position();
    // Only x and y move; both nodes keep their depth.
    const Vector3 move{place.x - from.x, place.y - from.y, 0.0f};
    picture->set_position(from + move);
    words->set_position(words->get_position() + move);
}

void LevelSelectScreen::ShowLevel(const LevelEntry& entry)
{
    const LevelProfile& profile = *entry.profile;
    FindNode(*entry.node, "ButtonChain", false, level_select_screen_where).set_visible(profile.locked);
    FindText(*entry.node, "ButtonNumber", false, level_select_screen_where).set_text(norv::String().append_int(profile.number), false);
    // A score of 0 leaves the score text as the template has it.
    if (profile.score > 0)
        ShowScore(entry);
    // Hidden first for each level, as a duplicate may come with it visible; ShowUnlocked turns it
    // on again for unlocked levels only.
    FindSprite(*entry.node, "LevelType", false, level_select_screen_where).set_visible(false);
    if (!profile.locked)
        ShowUnlocked(entry);
    // The frame is set only if the level's node is itself a sprite; other nodes go without it.
    if (auto* sprite = norv::lib3d::node::node_cast<Sprite>(entry.node))
        sprite->set_frame(norv::Atom(profile.locked ? "level_unavailable" : "level_unlocked"));
}

void LevelSelectScreen::ShowScore(const LevelEntry& entry)
{
    Text& score = FindText(*entry.node, "ButtonScore", false, level_select_screen_where);
    score.set_visible(true);
    score.set_text(FormatNumber(entry.profile->score), false);
    score.change_attribute(norv::Atom("Color"), ScoreColour(mode_));
}

norv::math::Vector3<float> LevelSelectScreen::GetDotPosition(int page) const
{
    return dots_->GetPosition(page);
}

void LevelSelectScreen::OnUpdate(double seconds)
{
    AnimationPlayer::Instance().Update(static_cast<float>(seconds));
}

void LevelSelectScreen::OnStoreButton()
{
    // A plain Exit, unlike the replacing exits below, as the store returns by "#Pop" to the screen
    // that opened it.
    GetScreenManager().Exit("Store");
}

void LevelSelectScreen::OnBackButton()
{
    GetScreenManager().ExitReplacing("Menu", false);
}

void LevelSelectScreen::OnLeftButton()
{
    dots_->Previous();
}

void LevelSelectScreen::OnRightButton()
{
    dots_->Next();
}

void LevelSelectScreen::OnLevelButton(std::size_t entry)
{
    // The index was fixed when the button was made, so entries of levels_ must not be removed or
    // reordered; at() throws for an index out of range.
    LevelProfile* profile = levels_.at(entry).profile;
    if (profile->locked)
        return;
    GameSound::Play(GameSound::ButtonClick);
    // Set before the exit, so that the choice is in place when the game screen takes over.
    CurrentLevelProfile = profile;
    GetScreenManager().ExitReplacing("Game", false);
}

void LevelSelectScreen::OnPageChanged(int page)
{
    // Stored during setup as well, so the next visit in this mode opens on the page last shown.
    RememberedLevelPage(mode_) = page;
    dots_->MoveActive(page);
    if (!set_up_)
        return;
    if (const auto& shown = GameEvents::Get().page_shown)
        shown(page);
}

void LevelSelectScreen::OnUnlockAll()
{
    if (levels_.empty())
        return;
    // The lowest-numbered level gets the Zen price as its score, whatever it had before. This
    // comes before the loop so that the loop shows the new score.
    levels_.front().profile->score = Balance::Instance().GetZenPrice();
    for (const LevelEntry& entry : levels_) {
        FindNode(*entry.node, "ButtonChain", false, level_select_screen_where).set_visible(false);
        if (auto* sprite = norv::lib3d::node::node_cast<Sprite>(entry.node))
            sprite->set_frame(norv::Atom("level_unlocked"));
        entry.button->GetButtonImpl().SetEnabled(true);
        if (entry.profile->score > 0)
            ShowScore(entry);
        ShowUnlocked(entry);
        entry.profile->locked = false;
        // Comes after the display step, so a score raised from 0 to 100 is not drawn by this pass.
        if (entry.profile->score == 0)
            entry.profile->score = 100;
    }
}

// The profile's type picks the frame: a type "x" would show "level_select_x". ShowLevel calls this
// only for unlocked levels, OnUnlockAll for each one.
void LevelSelectScreen::ShowUnlocked(const LevelEntry& entry)
{
    Sprite& type = FindSprite(*entry.node, "LevelType", false, level_select_screen_where);
    type.set_visible(true);
    type.set_frame(norv::Atom(norv::String("level_select_") + entry.profile->type));
}
