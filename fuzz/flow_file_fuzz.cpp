// Reads any bytes as a screen flow and walks it, or as a string table and
// asks it, by the first byte: even for the flow, odd for the table. The flow
// has a selector that answers the exit "go", so chains of selectors run.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/flow/manager.h"
#include "game/root.h"
#include "game/services/text_service.h"
#include "norv/animate/soul.h"
#include "norv/core/gluck.h"
#include "norv/core/log.h"
#include "norv/resource/memory_resource.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace {

class Go : public game::flow::Selector {
public:
    void SetRoot(game::Root&) override {}
    norv::String GetExit() override { return "go"; }
};

void walk_flow(norv::resource::Resource& stream)
{
    game::flow::Manager manager;
    norv::xml::Root document(manager, "Flow");
    norv::xml::StreamResource parser(&stream);
    if (!parser.parse(document))
        return;
    game::Root root(nullptr);
    manager.SetRoot(&root);
    game::flow::SelectorFactory selectors;
    selectors["s"] = [] { return std::make_unique<Go>(); };
    manager.SetSelectorFactory(selectors);
    game::flow::EntryDefinition* entry = manager.GetStartEntry();
    for (const char* exit : {"go", "a", "b", "go"}) {
        if (game::flow::EntryDefinition* next = manager.FollowExit(entry, exit))
            entry = next;
    }
}

void ask_table(norv::resource::Resource& stream)
{
    game::TextServiceImpl texts;
    if (texts.Load(&stream))
        texts.GetText("a", "b", "c");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const norv::logs::Creator logs("fuzz");
    static const norv::animate::Soul::Creator souls;
    if (size == 0)
        return 0;
    norv::resource::MemoryResource stream(std::vector<char>(data + 1, data + size));
    try {
        if (data[0] % 2 == 0)
            walk_flow(stream);
        else
            ask_table(stream);
    } catch (const norv::Gluck&) {
    }
    return 0;
}
