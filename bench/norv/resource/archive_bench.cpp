// Reading every entry of a 20 MB archive (200 deflated entries of 100 KB)
// through the resource manager, against a plain libzip loop over the same
// archive. The manager's extra work (the name, the lock, the end-of-entry
// check, the copy out of the stream) should cost little next to inflating.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <zip.h>

#include "norv/resource/resource_manager.h"
#include "norv/resource/zip_source.h"

namespace {

// The first benchmark to call archive() builds a temporary zip file, and the other reuses it; both
// calls come before the timed loops, so building is not measured. One benchmark then opens the
// entries by name through the resource manager, the other through a single libzip handle. Both
// read whole entries into a reused buffer and report the same number of bytes per iteration, which
// makes their rates comparable.
constexpr int entry_count = 200;
constexpr std::size_t entry_size = 100 * 1024;

// Text-like bytes: words and numbers drawn by a fixed generator, so they
// compress about as well as content does, but not to nothing.
std::string content(std::uint32_t seed)
{
    static const char* const vocabulary[] = {"<Node ", "Name=\"", "Position=\"", "Texture=\"", "\"/>\n", "sprite",
                                             "monster", "bubble", "level", "star", " ", "0.", "-1.", "data/"};
    std::string bytes;
    // The loop may overshoot by one word of at most 10 characters and a number of at most 3
    // digits, so 32 spare bytes avoid a reallocation.
    bytes.reserve(entry_size + 32);
    while (bytes.size() < entry_size) {
        // Unsigned arithmetic wraps, which the generator relies on. Seed 0 becomes 1013904223: its
        // upper half, 15470, is 0 modulo 14 and picks the first word, and 1013904223 % 997 is 88,
        // so the text starts with "<Node 88". The 14 must match the size of the vocabulary.
        seed = seed * 1664525u + 1013904223u;
        bytes += vocabulary[(seed >> 16) % 14];
        bytes += std::to_string(seed % 997);
    }
    // Cuts the overshoot, so the entries have exactly the size that bytes() counts.
    bytes.resize(entry_size);
    return bytes;
}

// Made once for the whole run, removed at exit.
class Archive {
public:
    Archive()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "norv-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters, so it needs the string's own
        // buffer.
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        folder_ = pattern;
        path_ = folder_ + "/data.pak";

        int error = 0;
        zip_t* archive = zip_open(path_.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        // The sources made below point into these strings without copying them, and libzip reads
        // them only in zip_close, so the vector has to live until then.
        std::vector<std::string> contents;
        contents.reserve(entry_count);
        for (int i = 0; i < entry_count; ++i) {
            names_.push_back("data/entry" + std::to_string(i) + ".xml");
            contents.push_back(content(static_cast<std::uint32_t>(i)));
            zip_source_t* source = zip_source_buffer(archive, contents.back().data(), contents.back().size(), 0);
            zip_file_add(archive, names_.back().c_str(), source, 0);
        }
        // Compression and writing happen here; before this call there is no finished archive to
        // open.
        if (zip_close(archive) != 0)
            throw std::runtime_error("cannot write the archive");
    }
    ~Archive() { std::filesystem::remove_all(folder_); }

    const std::string& path() const { return path_; }
    const std::vector<std::string>& names() const { return names_; }
    std::int64_t bytes() const { return static_cast<std::int64_t>(entry_count * entry_size); }

private:
    std::string folder_;
    std::string path_;
    std::vector<std::string> names_;
};

const Archive& archive()
{
    static const Archive made;
    return made;
}

void BM_ResourceManagerReadsArchive(benchmark::State& state)
{
    const Archive& data = archive();
    const norv::resource::Creator creator([&data] {
        return std::make_unique<norv::resource::ZipSource>(norv::FilesystemString(data.path().c_str(), false));
    });
    // Names are converted ahead of the loop to keep that cost out of the timing.
    std::vector<norv::FilesystemString> names;
    for (const std::string& name : data.names())
        names.emplace_back(name.c_str(), true);
    std::vector<char> buffer;
    for (auto _ : state) {
        for (const norv::FilesystemString& name : names) {
            const auto stream = norv::resource::open(name);
            buffer.resize(static_cast<std::size_t>(stream->get_size()));
            benchmark::DoNotOptimize(stream->read(buffer.data(), stream->get_size()));
        }
    }
    state.SetBytesProcessed(state.iterations() * data.bytes());
}
BENCHMARK(BM_ResourceManagerReadsArchive)->Unit(benchmark::kMillisecond);

void BM_PlainLibzipReadsArchive(benchmark::State& state)
{
    const Archive& data = archive();
    int error = 0;
    // Opened once, so reading the archive's directory is not timed.
    zip_t* handle = zip_open(data.path().c_str(), ZIP_RDONLY, &error);
    std::vector<char> buffer;
    for (auto _ : state) {
        for (const std::string& name : data.names()) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            // Gives the uncompressed size, which sizes the buffer for a single read of the whole
            // entry.
            zip_stat(handle, name.c_str(), ZIP_FL_UNCHANGED, &stat);
            zip_file_t* file = zip_fopen(handle, name.c_str(), 0);
            buffer.resize(stat.size);
            benchmark::DoNotOptimize(zip_fread(file, buffer.data(), stat.size));
            zip_fclose(file);
        }
    }
    // Closes the handle without writing anything back.
    zip_discard(handle);
    state.SetBytesProcessed(state.iterations() * data.bytes());
}
BENCHMARK(BM_PlainLibzipReadsArchive)->Unit(benchmark::kMillisecond);

} // namespace
