#pragma once
// WAV files read once while any source of them lives: an engine-wide cache by
// sound name (without extension). Main thread only.

#include "norv/core/filesystem_string.h"
#include "norv/noise/wav_file.h"

namespace norv::noise {

// The cached file of the name, read from name + ".wav" when it is not cached
// (a missing resource gives a file that is not valid); the caller holds one
// reference until release_wav_file.
const WavFile& acquire_wav_file(const FilesystemString& name);
// The last reference frees the file.
void release_wav_file(const FilesystemString& name);

} // namespace norv::noise
