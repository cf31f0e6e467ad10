#include <cstring>

#include "ftcache.h"
#include "truetext/stream.h"

namespace TrueText {

MemoryStream::MemoryStream(const void* bytes, std::size_t length)
    : bytes_(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + length),
      record_(std::make_unique<FT_StreamRec>())
{
}

MemoryStream::~MemoryStream() = default;

FT_StreamRec_* MemoryStream::get_record()
{
    // An in-memory stream: no read function, FreeType reads base directly.
    *record_ = FT_StreamRec{};
    record_->base = bytes_.data();
    record_->size = bytes_.size();
    return record_.get();
}

} // namespace TrueText
