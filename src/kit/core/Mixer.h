// Sound handles and their voices, mixed to 44.1 kHz stereo 16-bit. The same mixer serves both
// backends: the gl backend's audio callback pulls Mix, the headless backend advances it per flip.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit::core {

constexpr int kMixRate = 44100;

struct Pcm {
    int rate = kMixRate;
    int channels = 2;
    std::vector<int16_t> samples; // interleaved
};

// Decoders: false on a missing, truncated or corrupt file; sizes checked before allocating.
bool DecodeWavMemory(const uint8_t* data, size_t size, Pcm& out);
bool DecodeOggMemory(const uint8_t* data, size_t size, Pcm& out);
bool DecodeSoundFile(const std::string& path, Pcm& out); // WAV or OGG by content

class Mixer {
public:
    int Load(const std::string& path, int voices); // -1 on failure
    void Delete(int sound);
    bool Valid(int sound) const;
    void SetVolume(int sound, int volume); // 0..255
    void SetPan(int sound, int pan);       // -255..255
    void Play(int sound, bool loop, bool fromStart);
    void Stop(int sound);
    int Playing(int sound) const;
    const std::string& Path(int sound) const;
    // Mixes `frames` stereo frames into `out` (2 * frames samples), advancing every voice.
    void Mix(int16_t* out, int frames);
    void Clear();

private:
    struct Voice {
        size_t position = 0; // in frames
        bool playing = false;
        bool loop = false;
        uint64_t startOrder = 0; // larger = started later
    };
    struct Sound {
        std::string path;
        Pcm pcm; // always kMixRate, stereo
        float gainLeft = 1, gainRight = 1;
        int volume = 255, pan = 0;
        std::vector<Voice> voices;
        int resumeVoice = -1; // the voice the last Stop stopped, if any
    };
    static constexpr int kChunkFrames = 256;

    Sound* Find(int sound);
    const Sound* Find(int sound) const;
    void StartVoice(Sound& sound, int voice, bool loop, bool fromStart);
    static int PickVoiceToStart(const Sound& sound);
    static int PickVoiceToResume(const Sound& sound);
    static void UpdateGains(Sound& sound);
    static void MixVoice(const Sound& sound, Voice& voice, float* chunk, int frames);

    std::vector<std::unique_ptr<Sound>> sounds_; // index = handle; deleted handles stay empty
    std::array<float, 2 * kChunkFrames> chunk_{};
    uint64_t nextStartOrder_ = 1;
};

Mixer& Sounds();

} // namespace kit::core
