// Placeholder until the mixer lands: every sound fails to load.
#include "core/Mixer.h"

namespace kit::core {
bool DecodeWavMemory(const uint8_t*, size_t, Pcm&) { return false; }
bool DecodeOggMemory(const uint8_t*, size_t, Pcm&) { return false; }
bool DecodeSoundFile(const std::string&, Pcm&) { return false; }
int Mixer::Load(const std::string&, int) { return -1; }
void Mixer::Delete(int) {}
bool Mixer::Valid(int) const { return false; }
void Mixer::SetVolume(int, int) {}
void Mixer::SetPan(int, int) {}
void Mixer::Play(int, bool, bool) {}
void Mixer::Stop(int) {}
int Mixer::Playing(int) const { return 0; }
const std::string& Mixer::Path(int) const {
    static const std::string empty;
    return empty;
}
void Mixer::Mix(int16_t* out, int frames) {
    for (int i = 0; i < frames * 2; ++i) out[i] = 0;
}
void Mixer::Clear() {}
Mixer& Sounds() {
    static Mixer mixer;
    return mixer;
}
} // namespace kit::core
