// The SDL audio device: 44.1 kHz stereo 16-bit, filled by the kit's mixer from SDL's audio
// thread. Without a device the mixer is advanced by the clock instead, so one-shot sounds end.
#pragma once

#include <cstdint>

namespace kit::gl {

class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // False (and silent running, with one line on stderr) when no device opens. With `log` off,
    // the sound libraries' own messages are kept quiet.
    bool Open(bool log);
    void Close();
    void Lock();
    void Unlock();
    // With no device, moves every voice on by the time since the last call.
    void AdvanceSilently(int64_t nowMicros);

private:
    uint32_t device_ = 0;
    int64_t lastAdvanceMicros_ = -1;
};

} // namespace kit::gl
