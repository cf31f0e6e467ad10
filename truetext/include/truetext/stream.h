#pragma once
// The byte streams FreeType reads fonts through.

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

struct FT_StreamRec_;

namespace TrueText {

class Stream {
public:
    // The FreeType stream record over the bytes, reset for a new reader.
    virtual FT_StreamRec_* get_record() = 0;
    virtual ~Stream() = default;
};

// A stream over its own copy of the bytes.
class MemoryStream : public Stream {
public:
    MemoryStream(const void* bytes, std::size_t length);
    ~MemoryStream() override;

    FT_StreamRec_* get_record() override;

private:
    std::vector<unsigned char> bytes_;
    std::unique_ptr<FT_StreamRec_> record_;
};

// Called each time FreeType opens the face again (after the cache evicted it).
using StreamFactory = std::function<std::shared_ptr<Stream>()>;

} // namespace TrueText
