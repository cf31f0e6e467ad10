/*
 * Builds the fixed set of achievements, describes them from an XML file, and saves and loads their
 * state. The constructor makes one object per registration, in order, and attaches the description
 * found under the same name. Save writes a count and then one record per achievement; Load reads
 * the same layout back and matches records by name through Find. Bad content in the file makes the
 * constructor throw, while a record that can't be read or matched just ends Load.
 */
#include "quobble/achievement_collection.h"

#include <map>
#include <optional>

#include "norv/core/gluck.h"
#include "quobble/level_profile.h"
#include "quobble/number_text.h"
#include "quobble/xml_file.h"

namespace {

const char description_file[] = "data/achievements/achievements.xml";
const char where[] = "AchievementCollection::LoadAchievement";

// Two achievements keep counters across levels; their records carry a check
// value of their own.
class CheckedAchievement : public AchievementBase {
public:
    CheckedAchievement(const norv::String& name, int check) : AchievementBase(name), check_(check) {}
    // Save writes this value into the record, and Load goes on to the extra data only if it reads
    // the same value back.
    int GetSaveCheck() const override { return check_; }

private:
    int check_;
};

struct Registration {
    const char* name;
    // 0 selects a plain AchievementBase, any other value a CheckedAchievement that carries it.
    int check;
};

// The order of the profile's records and of the achievements screen.
const Registration registrations[] = {
    {"MonsterFinger", 0},  {"NarrowEscape", 0},     {"FeedTheFish", 0},
    {"Rainbow", 0},        {"MassDiving", 0},       {"Overboard", 0},
    {"ShortNight", 0},     {"QuickDiver", 0},       {"HomelessMonsters", 0},
    {"GlobalWarming", 100}, {"LetemFly", 200},      {"Moneybags", 0},
    {"ChainMaster", 0},    {"ChainLightnings", 0},  {"5050", 0},
    {"BlackJack", 0},      {"EpicFail", 0},         {"Aesthete", 0},
    {"Kaleidoscope", 0},   {"MonsterMafia", 0},     {"ColorManiac", 0},
    {"Zebra", 0},          {"Caviar", 0},           {"WhoWantstoBeaBillionaire", 0},
    {"IceBaby", 0},        {"Titanic", 0},          {"RustyAnchor", 0},
    {"ScrapMetal", 0},     {"Charmed", 0},          {"HungryFish", 0},
    {"Nerd", 0},           {"ComeThroughUnscathed", 0},
};

std::unique_ptr<AchievementBase> make_achievement(const Registration& registration)
{
    if (registration.check != 0)
        return std::make_unique<CheckedAchievement>(registration.name, registration.check);
    return std::make_unique<AchievementBase>(registration.name);
}

using Node = norv::xml::parser::Node;

// The tail of the error messages: the value Dusk for Zebra gives "Dusk" in achievement Zebra.
norv::String quoted(const norv::String& value, const norv::String& name)
{
    return "\"" + value + "\" in achievement " + name;
}

// An element that isn't there gives the absent value, while one that is there must hold one of the
// choices or loading fails.
int read_choice(const Node& element, const std::map<norv::String, int>& choices, const char* unknown,
                const norv::String& name, int absent)
{
    if (!element)
        return absent;
    const norv::String value = element.GetAttribute("Value");
    const auto found = choices.find(value);
    if (found == choices.end())
        throw norv::Gluck(where, unknown + quoted(value, name));
    return found->second;
}

AchievementDescription read_description(const Node& element, const norv::String& name)
{
    AchievementDescription description;
    const norv::String index = element.GetAttribute("Index");
    // Without an Index the description keeps its default; one that is present must parse as a
    // whole number.
    if (!index.empty()) {
        const std::optional<int> value = ParseWholeInt(index);
        if (!value)
            throw norv::Gluck(where, "Invalid index " + quoted(index, name));
        description.index = *value;
    }
    description.title = element.GetChild("Title").GetAttributeW("Value");
    description.description = element.GetChild("Description").GetValueW();
    const Node texture = element.GetChild("Texture");
    description.texture_source = texture.GetAttribute("Src");
    description.texture_frame = texture.GetAttribute("Frame");
    // Night gives 1, for example, and an achievement without a LevelType element applies to any
    // level type.
    description.level_type = read_choice(element.GetChild("LevelType"), {{"Day", 0}, {"Night", 1}, {"Underwater", 2}},
                                         "Unknown level type ", name, AchievementDescription::AnyLevelType);
    description.level_mode =
        read_choice(element.GetChild("LevelMode"), {{"Standard", LevelProfile::Standard}, {"Zen", LevelProfile::Zen}},
                    "Unknown level mode ", name, AchievementDescription::AnyLevelMode);
    for (const Node& excluded : element.GetChildren("ExcludeLevel")) {
        const norv::String level = excluded.GetAttribute("FileName");
        // An exclusion that names no level is an error, so a slip in the content doesn't pass
        // unnoticed.
        if (level.empty())
            throw norv::Gluck(where, "Unknown level name " + quoted(level, name));
        description.excluded_levels.push_back(level);
    }
    return description;
}

// The first "Achievement" element of each name.
std::map<norv::String, Node> first_elements(const Node& root)
{
    std::map<norv::String, Node> elements;
    // emplace leaves an existing key alone, which is what makes the first of two equal names win.
    for (const Node& element : root.GetChildren("Achievement"))
        elements.emplace(element.GetAttribute("Name"), element);
    return elements;
}

} // namespace

AchievementCollection::AchievementCollection()
{
    const norv::FilesystemString file(description_file, true);
    const auto document = LoadXmlFile(file, "AchievementCollection::AchievementCollection");
    const std::map<norv::String, Node> elements = first_elements(document->GetRoot());
    for (const Registration& registration : registrations) {
        std::unique_ptr<AchievementBase> achievement = make_achievement(registration);
        // The registrations decide which achievements exist: an element with an unlisted name is
        // ignored, and an achievement without an element is kept without a description.
        if (const auto found = elements.find(achievement->GetName()); found != elements.end()) {
            try {
                achievement->SetDescription(read_description(found->second, achievement->GetName()));
            } catch (const norv::GluckBadResource&) {
                // Passed on unchanged. This handler has to stand before the general one, which
                // would otherwise wrap the error a second time.
                throw;
            } catch (const norv::Gluck& gluck) {
                // The texts stay; the file is named so the failure can be
                // traced to the content.
                throw norv::GluckBadResource(gluck.get_where(), gluck.get_what(), file);
            }
        }
        // Appending keeps the order of the registrations, so GetAt(0) is MonsterFinger.
        achievements_.push_back(std::move(achievement));
    }
}

// The collection keeps ownership of what it returns; an index out of range gives null.
AchievementBase* AchievementCollection::GetAt(int n) const
{
    if (n < 0 || n >= GetCount())
        return nullptr;
    return achievements_[static_cast<std::size_t>(n)].get();
}

// Each record is the name, the achieved flag, the check value and then the extra data. Load reads
// in exactly this order, so the two must change together.
void AchievementCollection::Save(ByteStream& stream) const
{
    WriteInt(stream, GetCount());
    for (const auto& achievement : achievements_) {
        WriteString(stream, achievement->GetName());
        WriteBool(stream, achievement->IsAchieved());
        WriteInt(stream, achievement->GetSaveCheck());
        achievement->SaveExtra(stream);
    }
}

// Stops at the first record it can't use. Records read before that keep their loaded state, and
// achievements not reached keep the state they had.
void AchievementCollection::Load(ByteStream& stream)
{
    std::int32_t count = 0;
    if (!ReadInt(stream, count))
        return;
    for (std::int32_t i = 0; i < count; ++i) {
        norv::String name;
        if (!ReadString(stream, name))
            return;
        AchievementBase* achievement = Find(name);
        bool achieved = false;
        // A record doesn't store its length, so one with an unknown name can't be skipped and ends
        // the loading.
        if (achievement == nullptr || !ReadBool(stream, achieved))
            return;
        // Set before the check value is compared, so a mismatch still leaves this flag loaded.
        achievement->SetAchieved(achieved);
        std::int32_t check = 0;
        // The order matters: LoadExtra reads from the stream only after the check value has
        // matched, for instance 100 for GlobalWarming.
        if (!ReadInt(stream, check) || check != achievement->GetSaveCheck() || !achievement->LoadExtra(stream))
            return;
    }
}

AchievementBase* AchievementCollection::Find(const norv::String& name) const
{
    for (const auto& achievement : achievements_) {
        if (achievement->GetName() == name)
            return achievement.get();
    }
    return nullptr;
}
