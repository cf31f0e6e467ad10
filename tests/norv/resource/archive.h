#pragma once
// Zip archives made for the tests with libzip, and the byte patterns they hold.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <zip.h>

namespace norv::testing_support {

struct ArchiveEntry {
    std::string name;
    std::string bytes;
    bool deflated = true;
};

// Writes the entries in order; a name ending in "/" is a folder entry.
inline void make_archive(const std::string& path, const std::vector<ArchiveEntry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot make " + path);
    for (const ArchiveEntry& entry : entries) {
        if (entry.name.ends_with('/')) {
            zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // The bytes stay alive until zip_close, which reads them.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                                  entry.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0)
            throw std::runtime_error("cannot add " + entry.name);
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write " + path);
}

// Compresses one entry of an archive again, with another method.
inline void recompress(const std::string& path, const std::string& name, zip_int32_t method)
{
    zip_t* archive = zip_open(path.c_str(), 0, nullptr);
    if (archive == nullptr)
        throw std::runtime_error("cannot open " + path);
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), 0);
    if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), method, 0) != 0 ||
        zip_close(archive) != 0)
        throw std::runtime_error("cannot recompress " + name);
}

// Text of words picked by a fixed generator: compresses, but not to nothing.
inline std::string words(std::size_t size, std::uint32_t seed)
{
    static const char* const vocabulary[] = {"quobble ", "monster ", "chain ", "level ", "star ",
                                             "night ", "zen ", "bubble ", "tap ", "glow\n"};
    std::string text;
    text.reserve(size + 16);
    while (text.size() < size) {
        seed = seed * 1664525u + 1013904223u;
        text += vocabulary[(seed >> 24) % 10];
        text += static_cast<char>('a' + (seed >> 8) % 26);
    }
    text.resize(size);
    return text;
}

// Offsets into an archive's bytes of an entry's local header and of its
// record in the central directory; npos when the name is not there.
inline std::size_t find_record(const std::string& archive, const char* signature, std::size_t name_offset,
                               const std::string& name)
{
    for (std::size_t at = archive.find(signature); at != std::string::npos; at = archive.find(signature, at + 4)) {
        if (archive.compare(at + name_offset, name.size(), name) == 0)
            return at;
    }
    return std::string::npos;
}
inline std::size_t local_header(const std::string& archive, const std::string& name)
{
    return find_record(archive, "PK\3\4", 30, name);
}
inline std::size_t directory_record(const std::string& archive, const std::string& name)
{
    return find_record(archive, "PK\1\2", 46, name);
}
inline std::uint16_t read16(const std::string& bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}
inline void write32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}
inline std::uint32_t read32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}
// Where an entry's stored (compressed) bytes start.
inline std::size_t entry_data(const std::string& archive, const std::string& name)
{
    const std::size_t header = local_header(archive, name);
    return header + 30 + read16(archive, header + 26) + read16(archive, header + 28);
}
// Sets the sizes both headers state for an entry.
inline void state_sizes(std::string& archive, const std::string& name, std::uint32_t compressed, std::uint32_t size)
{
    const std::size_t header = local_header(archive, name);
    const std::size_t record = directory_record(archive, name);
    write32(archive, header + 18, compressed);
    write32(archive, header + 22, size);
    write32(archive, record + 20, compressed);
    write32(archive, record + 24, size);
}
inline std::uint32_t stated_compressed_size(const std::string& archive, const std::string& name)
{
    return read32(archive, directory_record(archive, name) + 20);
}
inline std::uint32_t stated_size(const std::string& archive, const std::string& name)
{
    return read32(archive, directory_record(archive, name) + 24);
}

} // namespace norv::testing_support
