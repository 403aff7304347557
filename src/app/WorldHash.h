// A 64-bit fingerprint of the world state (FNV-1a over the bytes of its values): replays record it
// every 60 frames and compare it on playback, so a drifting run stops where the drift starts.
#pragma once

#include <cstdint>

class CWorld;

uint64_t WorldHash(const CWorld& world);
