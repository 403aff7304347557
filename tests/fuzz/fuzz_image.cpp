// Feeds arbitrary bytes to the image decoders (PNG, BMP, TGA): they must refuse or decode, never crash.
#include <cstddef>
#include <cstdint>

#include "core/ImageTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::core::Texture texture;
    kit::core::DecodeImageMemory(data, size, texture);
    return 0;
}
