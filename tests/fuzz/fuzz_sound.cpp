// Feeds arbitrary bytes to the WAV and OGG decoders: they must refuse or decode, never crash.
#include <cstddef>
#include <cstdint>

#include "core/Mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::core::Pcm pcm;
    kit::core::DecodeWavMemory(data, size, pcm);
    kit::core::DecodeOggMemory(data, size, pcm);
    return 0;
}
