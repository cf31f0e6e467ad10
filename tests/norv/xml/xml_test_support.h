#pragma once
// What the XML tests share: loading a document from text, a stream that
// hands out its bytes in pieces, a memory output stream for the writer, and
// the log that refusals are written to.

#include <algorithm>
#include <string>
#include <vector>

#include "norv/core/basic_string.h"
#include "norv/core/gluck.h"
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

// Hands out at most piece bytes per read, as streams from an archive may;
// throws once it has handed out fail_after bytes (never when negative).
class PiecesResource : public resource::Resource {
public:
    PiecesResource(std::string bytes, int piece, int fail_after = -1)
        : bytes_(std::move(bytes)), piece_(piece), fail_after_(fail_after)
    {
    }

    int read(char* buffer, int count) override
    {
        if (position_ == fail_after_)
            throw Gluck("test::PiecesResource::read", "disk failed");
        const int n = std::clamp(std::min(count, piece_), 0, static_cast<int>(bytes_.size()) - position_);
        std::copy_n(bytes_.data() + position_, n, buffer);
        position_ += n;
        return n;
    }
    int skip(int) override { return 0; }
    bool is_valid() override { return true; }
    int get_size() override { return static_cast<int>(bytes_.size()); }
    int get_position() override { return position_; }
    void set_position(int position) override { position_ = position; }

private:
    std::string bytes_;
    int piece_;
    int fail_after_;
    int position_ = 0;
};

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
