/*
 * Keeps one player's set of achievements: it registers them with their cheat codes, passes the
 * level's hooks on, and saves and loads their state. OnLevelStart decides which achievements take
 * part in a level; the later passes go through Dispatch, which leaves out those achieved or
 * switched off since. Saved entries are identified by name, so Load fills in the set that the
 * constructor registered and creates nothing.
 */
#include "quobble/achievements/achievement_collection.h"

#include <algorithm>
#include <iterator>

#include "quobble/achievements/achievement_registry.h"
#include "quobble/kit/cheat_manager.h"
#include "quobble/play/level.h"
#include "quobble/profiles/player_manager.h"

namespace {

const char cheat_prefix[] = "vruzo";

// Tests the level type, the mode and the excluded file names in turn. A level without a profile
// has no mode or file name: a description that asks for a mode then fails, and one that doesn't
// passes without its exclusions being consulted.
bool MatchesLevel(const AchievementDescription& description, const Level& level)
{
    if (description.level_type != AchievementDescription::AnyLevelType &&
        description.level_type != level.GetParameters().background)
        return false;
    const LevelProfile* const profile = level.GetProfile();
    if (description.level_mode != AchievementDescription::AnyLevelMode &&
        (profile == nullptr || profile->mode != description.level_mode))
        return false;
    if (profile == nullptr)
        return true;
    const auto& excluded = description.excluded_levels;
    return std::find(excluded.begin(), excluded.end(), profile->file_name) == excluded.end();
}

} // namespace

// Every player's profile keeps a collection. The room's link keeps this
// symbol, so each program that links the room makes them.
extern "C" {
bool quobble_achievements_for_players = ProfileAchievements::SetMaker(
    []() -> std::unique_ptr<ProfileAchievements> { return std::make_unique<AchievementCollection>(); });
}

AchievementCollection::AchievementCollection()
{
    const AchievementDocument document;
    try {
        RegisterAchievements(*this, document);
    } catch (...) {
        // No destructor runs for a collection that fails here: the codes it
        // gave out would unlock achievements already gone.
        RemoveCheats();
        throw;
    }
}

AchievementCollection::~AchievementCollection()
{
    // Left in the manager, the codes would pile up with every profile
    // loaded or copied, and unlock achievements that no longer exist.
    RemoveCheats();
}

void AchievementCollection::RemoveCheats()
{
    // The serial tells whether the manager is still the one the codes were added to. The stored
    // bindings point at codes of that manager, so they are not handed to a successor.
    if (!CheatManager::Exists() || CheatManager::Instance().GetSerial() != cheat_manager_serial_)
        return;
    CheatManager& cheats = CheatManager::Instance();
    for (const CheatBinding& binding : cheat_bindings_)
        cheats.RemoveCheat(binding.code);
}

// One counter serves all collections and gives 0, 1, 2 and so on, a new number at each call. A
// type therefore has to keep the number it got first, or FindType could not find it in another
// collection.
int AchievementCollection::NextTypeNumber()
{
    static int next = 0;
    return next++;
}

AchievementCollection* AchievementCollection::Current()
{
    if (!PlayerManager::Exists() || PlayerManager::Instance().GetCount() == 0)
        return nullptr;
    return &Of(PlayerManager::Instance().GetCurrentPlayer());
}

AchievementCollection& AchievementCollection::Of(Player& player)
{
    // The unchecked cast relies on the maker installed above: a player whose achievements were of
    // another ProfileAchievements type would make this undefined behaviour.
    return static_cast<AchievementCollection&>(player.GetAchievements());
}

const AchievementCollection& AchievementCollection::Of(const Player& player)
{
    return static_cast<const AchievementCollection&>(player.GetAchievements());
}

void AchievementCollection::Add(int number, std::unique_ptr<AchievementBase> achievement,
                                const AchievementDocument& document)
{
    // The reference is taken before the pointer is moved into the map. The object itself stays
    // where it is on the heap, so the cheat's callback can hold the same reference.
    AchievementBase& added = *achievement;
    added.SetDescription(document.Describe(added.GetName()));
    // A number already taken keeps its first achievement. Leaving here matters because the
    // rejected one dies with this call, and a cheat code bound to it would refer to a destroyed
    // object.
    if (!achievements_.emplace(number, std::move(achievement)).second)
        return;
    CheatManager& cheats = CheatManager::Instance();
    cheat_manager_serial_ = cheats.GetSerial();
    CheatCode& code = cheats.AddCheat(std::make_unique<CheatCode>(cheat_prefix + added.GetName()));
    const int connection = code.GetCallbacks().connect([&added] { added.Unlock(); });
    cheat_bindings_.push_back({connection, &code});
}

AchievementBase* AchievementCollection::GetAt(int n) const
{
    // The range is checked first because stepping an iterator past the end is undefined.
    if (n < 0 || n >= GetCount())
        return nullptr;
    return std::next(achievements_.begin(), n)->second.get();
}

AchievementBase* AchievementCollection::Find(const norv::String& name) const
{
    for (const auto& entry : achievements_) {
        if (entry.second->GetName() == name)
            return entry.second.get();
    }
    return nullptr;
}

AchievementBase* AchievementCollection::FindType(int number) const
{
    const auto found = achievements_.find(number);
    return found == achievements_.end() ? nullptr : found->second.get();
}

void AchievementCollection::SetViewParent(norv::lib3d::node::Node* parent)
{
    // With a null parent both the view and the popup parents end up null, and Unlock then shows no
    // popup.
    stack_view_.reset();
    if (parent != nullptr)
        stack_view_ = std::make_unique<AchievementStackView>();
    for (const auto& entry : achievements_)
        entry.second->SetPopupParent(parent);
}

void AchievementCollection::OnLevelStart(Level& level)
{
    const bool disabled = level.GetParameters().achievements_disabled;
    // The flags are set even when the level disables achievements, so none stays active from the
    // level before. The second loop calls the hook on active ones only, and a hook may still
    // switch its own achievement off, as the water rules do.
    for (const auto& entry : achievements_) {
        AchievementBase& achievement = *entry.second;
        achievement.SetActive(!disabled && !achievement.IsAchieved() &&
                              MatchesLevel(achievement.GetDescription(), level));
    }
    if (disabled)
        return;
    for (const auto& entry : achievements_) {
        if (entry.second->IsActive())
            entry.second->OnLevelStart(level);
    }
}

template <class Hook>
void AchievementCollection::Dispatch(const Level& level, Hook hook)
{
    if (level.GetParameters().achievements_disabled)
        return;
    // The tests are repeated at each pass because a hook can unlock or deactivate its achievement
    // in the middle of a level; the next pass then skips it.
    for (const auto& entry : achievements_) {
        AchievementBase& achievement = *entry.second;
        if (!achievement.IsAchieved() && achievement.IsActive() && MatchesLevel(achievement.GetDescription(), level))
            hook(achievement);
    }
}

void AchievementCollection::OnUpdate(Level& level, float dt)
{
    Dispatch(level, [&level, dt](AchievementBase& achievement) { achievement.OnUpdate(level, dt); });
}

void AchievementCollection::OnTurn(Level& level, const TurnTracker& turns)
{
    Dispatch(level, [&level, &turns](AchievementBase& achievement) { achievement.OnTurn(level, turns); });
}

void AchievementCollection::OnLevelEnd(Level& level)
{
    Dispatch(level, [&level](AchievementBase& achievement) { achievement.OnLevelEnd(level); });
}

// Each entry is the name, the achieved flag, the check number and whatever SaveExtra writes. Load
// reads in the same order, so the two have to change together.
void AchievementCollection::Save(ByteStream& stream) const
{
    WriteInt(stream, GetCount());
    for (const auto& entry : achievements_) {
        const AchievementBase& achievement = *entry.second;
        WriteString(stream, achievement.GetName());
        WriteBool(stream, achievement.IsAchieved());
        WriteInt(stream, achievement.GetSaveCheck());
        achievement.SaveExtra(stream);
    }
}

void AchievementCollection::Load(ByteStream& stream)
{
    std::int32_t count = 0;
    if (!ReadInt(stream, count))
        return;
    for (std::int32_t i = 0; i < count; ++i) {
        norv::String name;
        if (!ReadString(stream, name))
            return;
        // The stream does not give an entry's length, so after an unknown name or a different
        // check number the start of the next entry can't be found. Loading stops there, and the
        // entries after it keep the state they have.
        AchievementBase* achievement = Find(name);
        bool achieved = false;
        if (achievement == nullptr || !ReadBool(stream, achieved))
            return;
        achievement->SetAchieved(achieved);
        std::int32_t check = 0;
        if (!ReadInt(stream, check) || check != achievement->GetSaveCheck() || !achievement->LoadExtra(stream))
            return;
    }
}
