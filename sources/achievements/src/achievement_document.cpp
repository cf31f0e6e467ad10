/*
 * Reads the achievement descriptions from an XML file and turns the element of a given name into
 * an AchievementDescription. The constructor loads the document and indexes its elements by name;
 * Describe parses an element only when asked for it, so a mistake in one surfaces when its
 * achievement is added to a collection. Errors in the content leave here as resource errors that
 * carry the file.
 */
#include "quobble/achievements/achievement_document.h"

#include "norv/core/gluck.h"
#include "quobble/kit/number_text.h"
#include "quobble/kit/xml_file.h"
#include "quobble/profiles/level_profile.h"

namespace {

const char description_file[] = "data/achievements/achievements.xml";
const char achievement_document_where[] = "AchievementCollection::LoadAchievement";

using XmlNode = norv::xml::parser::Node;

norv::String quoted(const norv::String& value, const norv::String& name)
{
    return "\"" + value + "\" in achievement " + name;
}

// Keeps a missing element apart from a wrong one: no LevelType element gives the absent value,
// which stands for any level, while a LevelType of "Dusk" is not among the choices and throws.
int read_choice(const XmlNode& element, const std::map<norv::String, int>& choices, const char* unknown,
                const norv::String& name, int absent)
{
    if (!element)
        return absent;
    const norv::String value = element.GetAttribute("Value");
    const auto found = choices.find(value);
    if (found == choices.end())
        throw norv::Gluck(achievement_document_where, unknown + quoted(value, name));
    return found->second;
}

AchievementDescription read_description(const XmlNode& element, const norv::String& name)
{
    AchievementDescription description;
    const norv::String index = element.GetAttribute("Index");
    // Without an index the description keeps its default; one that is present has to parse as a
    // whole number.
    if (!index.empty()) {
        const std::optional<int> value = ParseWholeInt(index);
        if (!value)
            throw norv::Gluck(achievement_document_where, "Invalid index " + quoted(index, name));
        description.index = *value;
    }
    description.title = element.GetChild("Title").GetAttributeW("Value");
    description.description = element.GetChild("Description").GetValueW();
    const XmlNode texture = element.GetChild("Texture");
    description.texture_source = texture.GetAttribute("Src");
    description.texture_frame = texture.GetAttribute("Frame");
    // MatchesLevel compares this number directly with the level's background, so the values here
    // have to agree with the background constants.
    description.level_type = read_choice(element.GetChild("LevelType"), {{"Day", 0}, {"Night", 1}, {"Underwater", 2}},
                                         "Unknown level type ", name, AchievementDescription::AnyLevelType);
    description.level_mode =
        read_choice(element.GetChild("LevelMode"), {{"Standard", LevelProfile::Standard}, {"Zen", LevelProfile::Zen}},
                    "Unknown level mode ", name, AchievementDescription::AnyLevelMode);
    for (const XmlNode& excluded : element.GetChildren("ExcludeLevel")) {
        const norv::String level = excluded.GetAttribute("FileName");
        if (level.empty())
            throw norv::Gluck(achievement_document_where, "Unknown level name " + quoted(level, name));
        description.excluded_levels.push_back(level);
    }
    return description;
}

} // namespace

AchievementDocument::AchievementDocument()
    : file_(description_file, true), document_(LoadXmlFile(file_, "AchievementCollection::AchievementCollection"))
{
    // The first element of each name wins.
    for (const XmlNode& element : document_->GetRoot().GetChildren("Achievement"))
        elements_.emplace(element.GetAttribute("Name"), element);
}

AchievementDescription AchievementDocument::Describe(const norv::String& name) const
{
    const auto found = elements_.find(name);
    // A name without an element is no error: the achievement gets a default description, with no
    // title of its own from the document.
    if (found == elements_.end())
        return {};
    try {
        return read_description(found->second, name);
    } catch (const norv::GluckBadResource&) {
        // Already a resource error, so it passes on unchanged instead of being wrapped a second
        // time.
        throw;
    } catch (const norv::Gluck& gluck) {
        // The texts stay; the file is named so the failure can be traced
        // to the content.
        throw norv::GluckBadResource(gluck.get_where(), gluck.get_what(), file_);
    }
}
