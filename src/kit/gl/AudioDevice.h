// The SDL audio device: 44.1 kHz stereo 16-bit, filled by the kit's mixer through its limiter from
// SDL's audio thread. Without a device the mixer is advanced by the clock instead, so one-shot
// sounds end.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

#include "core/MixerLimiter.h"

namespace kit::gl {

class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice();

    // Opens the device on a thread of its own: finding a sound server (or learning there is none)
    // takes a tenth of a second or more, which the start's frame measurement hides. Until then the
    // mixer is silent; without a device the game runs silent, with one line on stderr. With `log`
    // off, the sound libraries' own messages are kept quiet.
    void OpenInBackground(bool log);
    void Close();
    // Guards the mixer against the device's callback, opened or not.
    void Lock();
    void Unlock();
    // With no device, moves every voice on by the time since the last call.
    void AdvanceSilently(int64_t nowMicros);

private:
    enum class State { Closed, Opening, Open, Silent };

    static void Fill(void* device, uint8_t* stream, int bytes);
    void Open(bool log);
    void FinishOpening();

    std::thread opener_;
    std::atomic<State> state_{State::Closed};
    uint32_t device_ = 0;
    std::mutex mixer_;
    // Used by the device's callback only, under the mixer's lock.
    core::MixerLimiter limiter_;
    std::array<float, 2 * 256> mixed_{};
    int64_t lastAdvanceMicros_ = -1;
};

} // namespace kit::gl
