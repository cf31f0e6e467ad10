/*
 * Shares loaded WAV files by name and counts their users; each acquire_wav_file needs a matching
 * release_wav_file.
 */
#include "wav_cache.h"

#include <map>

#include "norv/resource/resource_manager.h"

namespace norv::noise {

namespace {

struct CachedWav {
    WavFile file;
    int references = 0;
};

// Names compare by bytes, a prefix first.
std::map<String, CachedWav>& cache()
{
    static std::map<String, CachedWav> files;
    return files;
}

} // namespace

const WavFile& acquire_wav_file(const FilesystemString& name)
{
    // A failed open is cached as well, so it is not tried again until its references are gone. Map
    // entries do not move, which keeps returned references valid while others are added.
    const auto [entry, added] = cache().try_emplace(name.get_text());
    if (added) {
        if (const std::unique_ptr<resource::Resource> stream = resource::open(name + ".wav"))
            entry->second.file = read_wav_file(*stream);
    }
    ++entry->second.references;
    return entry->second.file;
}

void release_wav_file(const FilesystemString& name)
{
    const auto entry = cache().find(name.get_text());
    if (entry != cache().end() && --entry->second.references == 0)
        cache().erase(entry);
}

} // namespace norv::noise
