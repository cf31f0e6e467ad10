// The main menu's profile windows: the list to choose from, the creation
// window with its typed name, the delete dialog, and the phrases filled in
// for the current player: the welcome and the Zen lock.
#include <string>

#include "game/screen_site.h"
#include "game/service_provider.h"
#include "game/services/text_service.h"
#include "norv/core/code_page.h"
#include "norv/input/event.h"
#include "quobble/kit/format_number.h"
#include "quobble/menus/main_menu_screen.h"
#include "quobble/profiles/balance.h"
#include "quobble/profiles/player_manager.h"

namespace {

// Only ASCII letters and digits pass; on_event drops spaces, punctuation and accented letters, so
// a typed name can be narrowed without loss.
bool IsNameCharacter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

norv::WString Widen(const norv::String& text)
{
    norv::WString wide;
    norv::convert::to_wide(text, wide);
    return wide;
}

// The phrase with its first "%s" replaced by the text, taken as plain text;
// false when the phrase has none.
bool FillIn(norv::WString& phrase, const norv::String& text)
{
    const std::size_t at = phrase.find(u"%s");
    if (at == norv::WString::npos)
        return false;
    // Both parts leave out the mark: with "Hi %s!" and "Ann", at is 3, so "Hi " and the rest from
    // 5, "!", give "Hi Ann!". A "%s" inside the text itself stays as it is.
    phrase = phrase.substr(0, at) + Widen(text) + phrase.substr(at + 2);
    return true;
}

// Without a text service the phrase is empty; FillIn then returns false, and the welcome and the
// Zen lock keep the text their nodes had.
norv::WString Phrase(game::ScreenSite& site, const char* name)
{
    game::TextService* texts = site.GetServiceProvider().GetService<game::TextService>();
    return texts != nullptr ? texts->GetText("default", "default", norv::Atom(name)) : norv::WString();
}

} // namespace

// Has to run after a change to the player list or the current position, since the nodes hold
// copies of that state. The delete button's limit matches the guard in OnDeleteProfile: the last
// profile stays.
void MainMenuScreen::RefreshProfiles() const
{
    PlayerManager& players = PlayerManager::Instance();
    const int count = players.GetCount();
    create_profile_->set_visible(count < PlayerManager::MaxPlayers);
    delete_profile_->set_visible(count > 1);
    for (int i = 0; i < static_cast<int>(profiles_.size()); ++i) {
        const bool current = i == players.GetCurrentPosition();
        profiles_[i]->change_attribute(
            norv::Atom("Src"),
            norv::FilesystemString(current ? "data/profilemenu/button_profile_select"
                                           : "data/profilemenu/button_profile_unselect",
                                   true));
        // Slots past the last player are emptied, which also clears the name a deleted player
        // leaves behind.
        profile_names_[i]->set_text(i < count ? players.GetPlayer(i).GetName() : norv::String(), false);
    }
}

void MainMenuScreen::ShowWelcome() const
{
    norv::WString welcome = Phrase(*GetSite(), "welcome");
    if (FillIn(welcome, PlayerManager::Instance().GetCurrentPlayer().GetName()))
        welcome_->set_text(welcome, false);
}

void MainMenuScreen::ShowZenPrice() const
{
    norv::WString lock = Phrase(*GetSite(), "menu_zen_locked");
    if (FillIn(lock, FormatNumber(Balance::Instance().GetZenPrice())))
        unlock_message_->set_text(lock, false);
}

void MainMenuScreen::OnProfile(int position)
{
    if (position < PlayerManager::Instance().GetCount())
        PlayerManager::Instance().SetCurrentPosition(position);
    RefreshProfiles();
}

// The current player may have changed in the list, so OnActivated brings sound, Zen state, window
// mode, cursor and welcome in line with the new one.
void MainMenuScreen::OnProfileSelectClose()
{
    select_window_->set_visible(false);
    OpenWindow(NoWindow);
    OnActivated();
}

void MainMenuScreen::OnDeleteProfile()
{
    if (PlayerManager::Instance().GetCount() < 2)
        return;
    norv::WString question = Phrase(*GetSite(), "delete_player");
    FillIn(question, PlayerManager::Instance().GetCurrentPlayer().GetName());
    dialog_text_->set_text(question, false);
    dialog_->set_visible(true);
    OpenWindow(DeleteDialog);
}

// OnDialogNo serves as the shared way out: it hides the dialog and gives control back to the
// selection window.
void MainMenuScreen::OnDialogYes()
{
    PlayerManager& players = PlayerManager::Instance();
    players.DeletePlayer(players.GetCurrentPosition());
    RefreshProfiles();
    OnDialogNo();
}

void MainMenuScreen::OnDialogNo()
{
    dialog_->set_visible(false);
    OpenWindow(SelectWindow);
}

void MainMenuScreen::OnCreateOk()
{
    // The button is only shown for a name that can be added; a hidden one
    // that is still hit adds nothing.
    if (IsTypedNameFree()) {
        norv::String name;
        norv::convert::to_narrow(typed_name_, name);
        PlayerManager::Instance().AddPlayer(name);
    }
    OnCreateCancel();
    RefreshProfiles();
}

// Also the last part of OnCreateOk, which must read typed_name_ before this empties it.
void MainMenuScreen::OnCreateCancel()
{
    typed_name_ = norv::WString();
    ShowTypedName();
    create_window_->set_visible(false);
    create_ok_->set_visible(false);
    name_warning_->set_visible(false);
    OpenWindow(SelectWindow);
}

void MainMenuScreen::on_event(norv::input::Event& event)
{
    if (window_ != CreateWindow || event.device != "Keyboard")
        return;
    if (event.kind == 1 && event.control == "BackSpace") {
        if (!typed_name_.empty())
            typed_name_.resize(typed_name_.size() - 1);
        ShowTypedName();
    } else if (event.kind != 2 && event.control == "Enter") {
        // A visible OK button stands for a valid name, as CheckTypedName left it after the last
        // key. The return skips another check, for OnCreateOk has already reset the window.
        if (create_ok_->is_visible()) {
            OnCreateOk();
            return;
        }
    } else if (event.kind == 2 && typed_name_.size() < MaxNameLength) {
        // One event can bring several characters, so the limit is tested again for each: with one
        // place left, "ab" adds just "a".
        for (const char16_t c : event.text) {
            if (IsNameCharacter(c) && typed_name_.size() < MaxNameLength)
                typed_name_.append(&c, &c + 1);
        }
        ShowTypedName();
    }
    CheckTypedName();
}

void MainMenuScreen::ShowTypedName() const
{
    name_input_->set_text(typed_name_, false);
}

bool MainMenuScreen::IsTypedNameFree() const
{
    norv::String name;
    norv::convert::to_narrow(typed_name_, name);
    return !typed_name_.empty() && !PlayerManager::Instance().HasPlayer(name) &&
           PlayerManager::Instance().GetCount() < PlayerManager::MaxPlayers;
}

// With the list full and a new name typed, both the OK button and the warning are hidden.
void MainMenuScreen::CheckTypedName() const
{
    norv::String name;
    norv::convert::to_narrow(typed_name_, name);
    create_ok_->set_visible(IsTypedNameFree());
    name_warning_->set_visible(PlayerManager::Instance().HasPlayer(name));
}
