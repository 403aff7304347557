// Opening the audio device and feeding it from the mixer.
#include "gl/AudioDevice.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <dlfcn.h>

#include "core/Mixer.h"

namespace kit::gl {

namespace {

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card ALSA prints eight lines of its own while SDL probes it. SDL loads the
// library at run time, so we load it first (it stays loaded, and SDL gets the same one) and give
// it an error handler that says nothing; we say what matters in one line.
void QuietAlsa() {
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    static void* const alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (alsa == nullptr) return;
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(IgnoreAlsaError);
}

} // namespace

AudioDevice::~AudioDevice() {
    Close();
}

void AudioDevice::OpenInBackground(bool log) {
    Close();
    state_ = State::Opening;
    opener_ = std::thread([this, log] { Open(log); });
}

// The mix of many loud effects at once goes well past full scale; the limiter keeps it under.
void AudioDevice::Fill(void* device, uint8_t* stream, int bytes) {
    AudioDevice& self = *static_cast<AudioDevice*>(device);
    const std::lock_guard<std::mutex> lock(self.mixer_);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const int chunk = static_cast<int>(self.mixed_.size() / 2);
    for (int frames = bytes / 4; frames > 0;) {
        const int count = std::min(frames, chunk);
        core::Sounds().MixFloat(self.mixed_.data(), count);
        self.limiter_.Process(self.mixed_.data(), out, count);
        out += 2 * count;
        frames -= count;
    }
}

void AudioDevice::Open(bool log) {
    if (!log) QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "kit: no sound device (%s); the game runs silent\n", SDL_GetError());
        state_ = State::Silent;
        return;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = core::kMixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = Fill;
    wanted.userdata = this;
    limiter_ = core::MixerLimiter();
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        std::fprintf(stderr, "kit: no sound device (%s); the game runs silent\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        state_ = State::Silent;
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
    state_ = State::Open;
}

void AudioDevice::FinishOpening() {
    if (opener_.joinable()) opener_.join();
}

void AudioDevice::Close() {
    FinishOpening();
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        device_ = 0;
    }
    state_ = State::Closed;
}

void AudioDevice::Lock() {
    mixer_.lock();
}

void AudioDevice::Unlock() {
    mixer_.unlock();
}

// The clock takes over once the device is known to be missing (or was never wanted); sounds
// started while it is still being looked for wait for it.
void AudioDevice::AdvanceSilently(int64_t nowMicros) {
    if (state_ == State::Opening || state_ == State::Open) return;
    FinishOpening();
    if (lastAdvanceMicros_ < 0) lastAdvanceMicros_ = nowMicros;
    // At most a quarter second at a time: a long stall should not skip minutes of sound.
    const int64_t elapsed = std::min<int64_t>(nowMicros - lastAdvanceMicros_, 250000);
    const int frames = static_cast<int>(elapsed * core::kMixRate / 1000000);
    if (frames <= 0) return;
    lastAdvanceMicros_ += static_cast<int64_t>(frames) * 1000000 / core::kMixRate;
    if (nowMicros - lastAdvanceMicros_ > 250000) lastAdvanceMicros_ = nowMicros;
    core::Sounds().Advance(frames);
}

} // namespace kit::gl
