// Any bytes as a jpeg picture file.

#include "norv/pictureformat/decompressor_jpeg.h"
#include "picture_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return fuzz_picture<norv::pictureformat::DecompressorJpeg>(data, size);
}
