// Any bytes as a png picture file.

#include "norv/pictureformat/decompressor_png.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_picture<norv::pictureformat::DecompressorPng>(data, size);
}
