// Opening the audio device and feeding it from the mixer.
#include "gl/AudioDevice.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <dlfcn.h>

#include "core/Mixer.h"

namespace kit::gl {

namespace {

void FillFromMixer(void*, Uint8* stream, int bytes) {
    core::Sounds().Mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
}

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

bool AudioDevice::Open(bool log) {
    if (!log) QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "kit: no sound device (%s); the game runs silent\n", SDL_GetError());
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = core::kMixRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = FillFromMixer;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device_ == 0) {
        std::fprintf(stderr, "kit: no sound device (%s); the game runs silent\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::Close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
}

void AudioDevice::Lock() {
    if (device_ != 0) SDL_LockAudioDevice(device_);
}

void AudioDevice::Unlock() {
    if (device_ != 0) SDL_UnlockAudioDevice(device_);
}

void AudioDevice::AdvanceSilently(int64_t nowMicros) {
    if (device_ != 0) return;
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
