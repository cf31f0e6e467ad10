#pragma once
// Sound tests' content: WAV bytes built field by field, and a resource root
// over files held in memory that counts how often each name is opened.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "norv/resource/memory_resource.h"
#include "norv/resource/resource_manager.h"
#include "norv/resource/source.h"

namespace norv::testing_support {

inline void put_u16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}

inline void put_u32(std::string& out, std::uint32_t value)
{
    put_u16(out, value & 0xFFFF);
    put_u16(out, value >> 16);
}

inline std::string chunk(const std::string& id, const std::string& body, std::optional<std::uint32_t> size = {})
{
    std::string out = id;
    put_u32(out, size.value_or(static_cast<std::uint32_t>(body.size())));
    return out + body;
}

// WAV bytes, field by field: Wav().channels(2).block_align(4).data(...).bytes().
class Wav {
public:
    Wav& channels(unsigned value) { return set(channels_, value); }
    Wav& rate(std::uint32_t value) { return set(rate_, value); }
    Wav& block_align(unsigned value) { return set(block_align_, value); }
    Wav& bits(unsigned value) { return set(bits_, value); }
    Wav& data(const std::string& value) { return set(data_, value); }
    // Chunks between the format chunk and the data chunk.
    Wav& before_data(const std::string& value) { return set(before_data_, value); }
    // Bytes after the 16 of the format chunk.
    Wav& format_extra(const std::string& value) { return set(format_extra_, value); }
    // The data chunk's declared size, when it is not the data's.
    Wav& data_size(std::uint32_t value) { return set(data_size_, std::optional<std::uint32_t>(value)); }

    std::string bytes() const
    {
        std::string format;
        put_u16(format, 1);
        put_u16(format, channels_);
        put_u32(format, rate_);
        put_u32(format, rate_ * block_align_);
        put_u16(format, block_align_);
        put_u16(format, bits_);
        const std::string body = "WAVE" + chunk("fmt ", format + format_extra_) + before_data_ +
                                 chunk("data", data_, data_size_);
        return chunk("RIFF", body);
    }

private:
    template <class T>
    Wav& set(T& field, const T& value)
    {
        field = value;
        return *this;
    }

    unsigned channels_ = 1;
    std::uint32_t rate_ = 22050;
    unsigned block_align_ = 2;
    unsigned bits_ = 16;
    std::string data_;
    std::string before_data_;
    std::string format_extra_;
    std::optional<std::uint32_t> data_size_;
};

// Little-endian 16-bit samples.
inline std::string samples16(const std::vector<int>& values)
{
    std::string out;
    for (const int value : values)
        put_u16(out, static_cast<unsigned>(value) & 0xFFFF);
    return out;
}

class CountingSource : public resource::Source {
public:
    explicit CountingSource(const std::map<std::string, std::string>& files, std::map<std::string, int>& opened)
        : files_(files), opened_(opened)
    {
    }

    bool list(resource::Lister&, const FilesystemString&) override { return false; }
    std::unique_ptr<resource::Resource> open(const FilesystemString& name) override
    {
        const std::string text(name.get_text().begin(), name.get_text().end());
        const auto found = files_.find(text);
        if (found == files_.end())
            return nullptr;
        ++opened_[text];
        return std::make_unique<resource::MemoryResource>(std::vector<char>(found->second.begin(), found->second.end()));
    }

private:
    const std::map<std::string, std::string>& files_;
    std::map<std::string, int>& opened_;
};

// The files a test puts here are what resource::open finds while it lives.
class SoundContent {
public:
    SoundContent()
        : creator_([this] { return std::unique_ptr<resource::Source>(new CountingSource(files, opened)); })
    {
    }

    std::map<std::string, std::string> files;
    std::map<std::string, int> opened;

private:
    resource::Creator creator_;
};

} // namespace norv::testing_support
