// Parses any bytes as a whole document and reads every node back.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "norv/core/gluck.h"
#include "norv/xml/parser/document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > INT_MAX) return 0;
    norv::xml::parser::Document document(data, static_cast<int>(size));
    std::vector<norv::xml::parser::Node> pending{document.GetRoot()};
    while (!pending.empty()) {
        const auto node = pending.back();
        pending.pop_back();
        if (!node) continue;
        node.GetName();
        node.GetText();
        for (const auto& [name, value] : node.GetAttributes()) {
            try {
                node.GetAttributeW(name);
            } catch (const norv::Gluck&) {
                // Text that is not UTF-8 is refused, which is all we ask.
            }
        }
        for (const auto& child : node.GetAllNodes()) pending.push_back(child);
    }
    return 0;
}
