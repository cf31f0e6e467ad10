#pragma once
// What the XML tests share: loading a document from text, a memory output
// stream for the writer, and the log that refusals are written to.

#include <string>
#include <vector>

#include "norv/core/basic_string.h"
#include "norv/core/log.h"
#include "norv/core/output_stream.h"
#include "norv/resource/memory_resource.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"

namespace norv::xml::testing_support {

inline std::string text(const String& s)
{
    return std::string(s.begin(), s.end());
}

// Parses the document into target through a Root expecting root_name.
inline bool load(const std::string& document, Object& target, const char* root_name)
{
    resource::MemoryResource stream(std::vector<char>(document.begin(), document.end()));
    StreamResource parser(&stream);
    Root root(target, root_name);
    return parser.parse(root);
}

// Refused names go to the standard-output log.
inline void ensure_log()
{
    static const logs::Creator creator("xml tests");
}

class MemoryOutputStream : public OutputStream {
public:
    int write(const char* first, const char* last) override
    {
        bytes.append(first, last);
        return static_cast<int>(last - first);
    }
    void flush() override {}

    std::string bytes;
};

} // namespace norv::xml::testing_support
