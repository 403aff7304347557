// Feeds arbitrary bytes to the replay reader: it must refuse or accept, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CReplay replay;
    std::string error;
    if (replay.Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error)) {
        for (int frame = 0; frame <= replay.LastFrame() && frame < 4096; frame += 7) {
            replay.KeysAt(frame);
            replay.CheckAt(frame);
        }
    }
    return 0;
}
