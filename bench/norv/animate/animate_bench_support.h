#pragma once
// Loading benchmark animations from generated XML text.

#include <string>
#include <vector>

#include "norv/core/gluck.h"
#include "norv/resource/memory_resource.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace norv::animate::bench_support {

// Parses the document into the target, whose element is root_name; throws
// when the document does not load.
inline void load(const std::string& document, xml::Object& target, const char* root_name)
{
    resource::MemoryResource stream(std::vector<char>(document.begin(), document.end()));
    xml::StreamResource parser(&stream);
    xml::Root root(target, root_name);
    if (!parser.parse(root))
        throw Gluck("norv::animate::bench_support::load", "the benchmark's document did not load");
}

// Sixteen Kochanek-Bartels keys of 3-vectors, one per second, with varied
// shapes.
inline std::string tcb_vector_keys()
{
    std::string keys;
    for (int i = 0; i < 16; ++i) {
        const std::string a = std::to_string(i * 3 % 7);
        const std::string b = std::to_string(i * 5 % 11);
        keys += "<Key Time=\"" + std::to_string(i) + "\" Value=\"" + a + " " + b + " " + std::to_string(i) +
                "\" Tension=\"0." + std::to_string(i % 5) + "\" Continuity=\"-0." + std::to_string(i % 3) +
                "\" Bias=\"0." + std::to_string(i % 4) + "\"/>";
    }
    return keys;
}

} // namespace norv::animate::bench_support
