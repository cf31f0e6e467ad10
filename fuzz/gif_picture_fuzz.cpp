// Any bytes as a gif picture file.

#include "norv/pictureformat/decompressor_gif.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_picture<norv::pictureformat::DecompressorGif>(data, size);
}
