#pragma once
// One entry of the screen flow and its exits, as the flow file gives them.

#include <memory>
#include <vector>

#include "game/screen_reference.h"
#include "norv/core/basic_string.h"
#include "norv/xml/object.h"

namespace game::flow {

class ExitDefinition : public norv::xml::ObjectANSI {
public:
    const norv::String& GetName() const { return name_; }
    // An entry name, "$" and an entry name (the queue is emptied first), or
    // "#" and a command.
    const norv::String& GetTarget() const { return target_; }

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;

private:
    norv::String name_;
    norv::String target_;
};

using Exits = std::vector<std::unique_ptr<ExitDefinition>>;

// The first exit of that name (case-sensitive), or null.
const ExitDefinition* FindExit(const Exits& exits, const norv::String& name);
// Reads one "Exit" element into exits.
bool ParseExit(norv::xml::StreamResourceImpl& parser, Exits& exits);

class EntryDefinition : public norv::xml::ObjectANSI {
public:
    const norv::String& GetName() const { return name_; }
    // Empty without a selector.
    const norv::String& GetSelector() const { return selector_; }
    // Null without a screen.
    ScreenReference* GetScreenReference() const { return screen_.get(); }
    const Exits& GetExits() const { return exits_; }

    bool OnAttribute(norv::xml::StreamResourceImpl& parser, const norv::String& name,
                     const norv::String& value) override;
    bool OnNode(norv::xml::StreamResourceImpl& parser, const norv::String& name) override;
    // An entry with both a screen and a selector is reported.
    bool OnEndNode(norv::xml::StreamResourceImpl& parser) override;

private:
    norv::String name_;
    norv::String selector_;
    std::unique_ptr<ScreenReference> screen_;
    Exits exits_;
};

} // namespace game::flow
