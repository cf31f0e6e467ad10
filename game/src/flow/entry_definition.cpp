/*
 * Reads a flow entry from XML: its name, its exits and a screen or a selector. The handlers return
 * false for names they do not know. The list owns its exits, and FindExit lends out plain pointers
 * that are valid only while the exit stays in the list.
 */
#include "game/flow/entry_definition.h"

#include "game/report.h"
#include "game/resource_path_loader.h"
#include "norv/xml/stream_resource.h"

namespace game::flow {

namespace {

constexpr const char* entry_definition_file = "src\\flow\\EntryDefinition";

// "Screen": one "Resource" with the screen file's path.
class ScreenLoader : public norv::xml::ObjectANSI {
public:
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override
    {
        return name == "Resource" && ParseResourcePath(parser, path_);
    }

    const norv::FilesystemString& GetPath() const { return path_; }

private:
    norv::FilesystemString path_;
};

// "Selector": its "Name".
class SelectorLoader : public norv::xml::ObjectANSI {
public:
    // The name is written through this reference, so the string must outlive the loader.
    explicit SelectorLoader(norv::String& name) : name_(name) {}

    bool OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name, const norv::String& value) override
    {
        if (name != "Name")
            return false;
        name_ = value;
        return true;
    }

private:
    norv::String& name_;
};

} // namespace

bool ExitDefinition::OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name,
                                 const norv::String& value)
{
    if (name == "Name")
        name_ = value;
    else if (name == "Entry")
        target_ = value;
    else
        return false;
    return true;
}

const ExitDefinition* FindExit(const Exits& exits, const norv::String& name)
{
    // Duplicates are not refused on reading, so the first exit with the name wins.
    for (const auto& exit : exits) {
        if (exit->GetName() == name)
            return exit.get();
    }
    return nullptr;
}

bool ParseExit(norv::xml::StreamResourceImpl& parser, Exits& exits)
{
    auto exit = std::make_unique<ExitDefinition>();
    if (!parser.ParseObject(*exit))
        return false;
    // Added only once it has parsed, so a failed element leaves the list as it was.
    exits.push_back(std::move(exit));
    return true;
}

bool EntryDefinition::OnAttribute(norv::xml::StreamResourceImpl&, const norv::String& name,
                                  const norv::String& value)
{
    if (name != "Name")
        return false;
    name_ = value;
    return true;
}

bool EntryDefinition::OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name)
{
    if (name == "Exit")
        return ParseExit(parser, exits_);
    if (name == "Selector") {
        SelectorLoader selector(selector_);
        return parser.ParseObject(selector);
    }
    if (name == "Screen") {
        ScreenLoader screen;
        if (!parser.ParseObject(screen))
            return false;
        // A second "Screen" is reported but still replaces the first.
        if (screen_ != nullptr)
            Report("!this->screenReference.get()", entry_definition_file, __LINE__);
        screen_ = std::make_unique<StaticResourceScreenReference>(screen.GetPath());
        return true;
    }
    return false;
}

bool EntryDefinition::OnEndNode(norv::xml::StreamResourceImpl&)
{
    // Checked at the end because the two elements may come in either order. Having both is
    // reported, yet the entry is accepted.
    if (screen_ != nullptr && !selector_.empty())
        Report("!this->screenReference.get()", entry_definition_file, __LINE__);
    return true;
}

} // namespace game::flow
