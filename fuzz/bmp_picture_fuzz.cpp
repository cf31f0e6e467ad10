// Any bytes as a bmp picture file.

#include "norv/pictureformat/decompressor_bmp.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_picture<norv::pictureformat::DecompressorBmp>(data, size);
}
