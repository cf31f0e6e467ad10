// Takes any bytes for an archive and reads every entry it names through the
// engine's zip source, as the game reads data.pak.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <zip.h>

#include "norv/core/gluck.h"
#include "norv/core/temp_folder.h"
#include "norv/resource/zip_source.h"

namespace {

// The names the archive's own directory gives, and a few it may not hold.
std::vector<std::string> entry_names(const std::string& path)
{
    std::vector<std::string> names = {"data/strings.xml", "/a", ""};
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, nullptr);
    if (archive == nullptr)
        return names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW))
            names.emplace_back(name);
    }
    zip_discard(archive);
    return names;
}

// Reads the stream through every operation of the interface.
void read_through(norv::resource::Resource& stream)
{
    const int size = stream.get_size();
    std::vector<char> bytes(static_cast<std::size_t>(size) + 1);
    stream.read(bytes.data(), size + 1);
    stream.set_position(size / 2);
    stream.skip(INT_MAX);
    stream.set_position(0);
    stream.read(bytes.data(), 1);
    stream.get_position();
    stream.is_valid();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const norv::testing_support::TempFolder folder;
    const std::string path = folder / "data.pak";
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    norv::resource::ZipSource source(norv::FilesystemString(path.c_str(), false));
    for (const std::string& name : entry_names(path)) {
        try {
            if (const auto stream = source.open(norv::FilesystemString(name.c_str(), false)))
                read_through(*stream);
        } catch (const norv::Gluck&) {
            // A damaged entry is refused by name, which is all we ask.
        }
    }
    return 0;
}
