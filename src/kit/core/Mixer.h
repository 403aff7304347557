// Sound handles and their voices, mixed to 44.1 kHz stereo 16-bit. The same mixer serves both
// backends: the gl backend's audio callback pulls Mix, the headless backend advances it per flip.
// WAV sounds are decoded whole at load; Ogg sounds stay in their files and each voice reads and
// decodes its file as it plays.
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

// An Ogg Vorbis file's format and length, read without decoding its audio.
struct OggFormat {
    int rate = 0;
    int channels = 0;
    size_t sourceFrames = 0; // at `rate`
    size_t mixFrames = 0;    // once resampled to kMixRate
};
// False on a truncated or damaged file, or one whose format or length the mixer can't play.
bool ReadOggFormat(const uint8_t* data, size_t size, OggFormat& out);

class OggStream;

class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int Load(const std::string& path, int voices); // -1 on failure
    void Delete(int sound);
    bool Valid(int sound) const;
    void SetVolume(int sound, int volume); // 0..255
    void SetPan(int sound, int pan);       // -255..255
    // Sounds belong to group 0 (effects) until moved; each group has the player's volume, 0..100,
    // on the same square law as a sound's own.
    static constexpr int kGroups = 2;
    void SetGroup(int sound, int group);
    void SetGroupVolume(int group, int percent);
    void Play(int sound, bool loop, bool fromStart);
    void Stop(int sound);
    int Playing(int sound) const;
    const std::string& Path(int sound) const;
    // Mixes `frames` stereo frames into `out` (2 * frames samples), advancing every voice: as
    // floats at 16-bit scale, unclipped, or clipped to 16 bits. While held, silence, and every voice
    // stays where it is.
    void MixFloat(float* out, int frames);
    void Mix(int16_t* out, int frames);
    // Moves every voice on by `frames` exactly as Mix would, without making or decoding a sample:
    // the clock's time, heard by nobody. Nothing moves while held.
    void Advance(int frames);
    // While held, neither Mix nor Advance moves a voice; Skip still does.
    void Hold(bool held);
    bool Held() const { return held_; }
    // Moves every voice on by `frames` as Advance would, held or not.
    void Skip(int frames);

    // Every sound's volume, pan and voices as they are at one moment.
    struct SoundState {
        struct VoiceState {
            size_t position;
            bool playing;
            bool loop;
            uint64_t startOrder;
            int copies;
            bool unmixed;
        };
        struct Entry {
            int volume, pan;
            int resumeVoice;
            std::vector<VoiceState> voices;
        };
        std::vector<Entry> sounds; // index = handle; a deleted handle has no voices
        uint64_t nextStartOrder;
    };
    SoundState SaveState() const;
    // Puts back what `state` holds for every sound still loaded; sounds loaded since are left alone.
    void RestoreState(const SoundState& state);
    void Clear();

private:
    struct Voice {
        size_t position = 0; // in frames
        bool playing = false;
        bool loop = false;
        uint64_t startOrder = 0; // larger = started later
        // Plays of the sound started together would add up sample for sample into one sound many
        // times as loud; they join one voice, which plays as loud as that many unrelated copies.
        int copies = 1;
        bool unmixed = false;              // started from the beginning, and not yet moved on by a mix
        std::unique_ptr<OggStream> stream; // an Ogg sound's decoder, made when the voice first starts
    };
    struct Sound {
        std::string path;
        Pcm pcm;               // a WAV sound, whole: always kMixRate, mono or stereo
        bool streamed = false; // an Ogg sound, which its voices decode from the file as they play
        OggFormat oggFormat;
        size_t frames = 0; // the length at kMixRate
        float gainLeft = 1, gainRight = 1;
        int volume = 255, pan = 0;
        int group = 0;
        std::vector<Voice> voices;
        int resumeVoice = -1; // the voice the last Stop stopped, if any
    };
    static constexpr int kChunkFrames = 256;

    static bool ReadSound(const std::string& path, Sound& sound);
    static void KeepMonoAsMono(Pcm& pcm);
    Sound* Find(int sound);
    const Sound* Find(int sound) const;
    void StartVoice(Sound& sound, int voice, bool loop, bool fromStart);
    static bool JoinStartingVoice(Sound& sound, bool loop);
    static bool StillTheLoadedOgg(const Sound& sound);
    static bool AnyStream(const Sound& sound);
    static void CloseStreams(Sound& sound);
    static int PickVoiceToStart(const Sound& sound);
    static int PickVoiceToResume(const Sound& sound);
    void UpdateGains(Sound& sound) const;
    static void MixVoice(const Sound& sound, Voice& voice, float* chunk, int frames);
    static size_t VoiceChannels(const Sound& sound);
    static const int16_t* VoiceSamples(const Sound& sound, Voice& voice, int frames);
    static void AdvanceVoice(Voice& voice, size_t length, size_t frames);

    std::vector<std::unique_ptr<Sound>> sounds_; // index = handle; deleted handles stay empty
    std::array<float, 2 * kChunkFrames> chunk_{};
    uint64_t nextStartOrder_ = 1;
    std::array<float, kGroups> groupGains_ = {1.0f, 1.0f};
    bool held_ = false;
};

Mixer& Sounds();

} // namespace kit::core
