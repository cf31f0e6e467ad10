#include "norv/noise/wav_file.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "platform/direct_sound.h"

namespace norv::noise {

namespace {

class FieldReader {
public:
    explicit FieldReader(resource::Resource& stream) : stream_(stream) {}

    bool ok() const { return ok_; }

    std::uint32_t u32()
    {
        std::array<std::uint8_t, 4> b{};
        read(b.data(), 4);
        return b[0] | b[1] << 8 | b[2] << 8 * 2 | static_cast<std::uint32_t>(b[3]) << 8 * 3;
    }
    std::uint16_t u16()
    {
        std::array<std::uint8_t, 2> b{};
        read(b.data(), 2);
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    bool id(const char* expected)
    {
        std::array<char, 4> b{};
        read(b.data(), 4);
        return ok_ && std::memcmp(b.data(), expected, 4) == 0;
    }
    std::array<char, 4> any_id()
    {
        std::array<char, 4> b{};
        read(b.data(), 4);
        return b;
    }
    std::int64_t left() { return std::int64_t{stream_.get_size()} - stream_.get_position(); }
    // Passes over a chunk body and, after an odd size, its pad byte where the
    // file has one; a body longer than the file fails.
    void skip_chunk(std::uint32_t size)
    {
        if (size > left()) {
            ok_ = false;
            return;
        }
        if (stream_.skip(static_cast<int>(size)) != static_cast<int>(size))
            ok_ = false;
        if ((size & 1) != 0 && left() > 0)
            stream_.skip(1);
    }
    std::string bytes(std::int64_t count)
    {
        std::string text(static_cast<std::size_t>(count), '\0');
        const int got = stream_.read(text.data(), static_cast<int>(count));
        text.resize(static_cast<std::size_t>(got > 0 ? got : 0));
        return text;
    }

private:
    template <class T>
    void read(T* buffer, int count)
    {
        if (ok_ && stream_.read(reinterpret_cast<char*>(buffer), count) != count)
            ok_ = false;
    }

    resource::Resource& stream_;
    bool ok_ = true;
};

// Containers of 1 to 4 bytes and a precision that fits its container, at a
// rate the mixer plays; a file with no channels or an empty frame is not a
// sound.
bool describes_samples(const WavFile& file)
{
    return file.sample_rate >= static_cast<int>(platform::dsound::DSBFREQUENCY_MIN) &&
           file.sample_rate <= static_cast<int>(platform::dsound::DSBFREQUENCY_MAX) && file.channels > 0 &&
           file.block_align > 0 && file.block_align % file.channels == 0 && file.bytes_per_sample >= 1 &&
           file.bytes_per_sample <= 4 && file.bits_per_sample >= 1 && file.bits_per_sample <= 8 * file.bytes_per_sample;
}

} // namespace

WavFile read_wav_file(resource::Resource& stream)
{
    WavFile file;
    FieldReader in(stream);
    const bool riff = in.id("RIFF");
    in.u32();
    const bool wave = in.id("WAVE");
    const bool fmt = in.id("fmt ");
    const std::uint32_t format_size = in.u32();
    in.u16(); // format tag: every file is taken as integer PCM
    const int channels = in.u16();
    const std::uint32_t sample_rate = in.u32();
    in.u32(); // bytes per second
    const int block_align = in.u16();
    const int bits = in.u16();
    if (!in.ok() || !riff || !wave || !fmt || format_size < 16)
        return file;
    in.skip_chunk(format_size - 16);

    while (in.ok()) {
        const std::array<char, 4> chunk = in.any_id();
        const std::uint32_t size = in.u32();
        if (!in.ok())
            return file;
        if (std::memcmp(chunk.data(), "data", 4) != 0) {
            in.skip_chunk(size);
            continue;
        }
        // Streamed files declare more than they hold: keep what is there.
        const std::int64_t present = in.left();
        file.data = in.bytes(size < present ? std::int64_t{size} : present);
        file.bits_per_sample = bits;
        file.block_align = block_align;
        file.channels = channels;
        file.sample_rate = static_cast<int>(sample_rate & 0x7FFFFFFFu);
        file.bytes_per_sample = channels > 0 ? block_align / channels : 0;
        file.valid = describes_samples(file);
        return file;
    }
    return file;
}

} // namespace norv::noise
