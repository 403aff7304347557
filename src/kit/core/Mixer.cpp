// The mixer: sound handles, their voices, and the float mix of every playing voice to 16-bit stereo.
// Volume follows a square law, gain = (volume / 255)^2, which sounds even across the range, and the
// player's volume for the sound's group multiplies it on the same law; pan attenuates the far side
// linearly, so the centre plays both sides at full gain.
#include "core/Mixer.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "core/LoadReport.h"
#include "core/OggStream.h"

namespace kit::core {

namespace {

// A sound file bigger than this is not one of ours; refuse it before reading it into memory.
constexpr std::streamoff kMaxSoundFileBytes = std::streamoff{256} << 20;

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return false;
    const std::streamoff size = file.tellg();
    if (size <= 0 || size > kMaxSoundFileBytes) return false;
    bytes.resize(static_cast<size_t>(size));
    file.seekg(0);
    return static_cast<bool>(file.read(reinterpret_cast<char*>(bytes.data()), size));
}

int16_t ClipToInt16(float value) {
    return static_cast<int16_t>(std::lrint(std::clamp(value, -32768.0f, 32767.0f)));
}

bool StartsWith(const std::vector<uint8_t>& bytes, const char* magic) {
    return bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, magic);
}

} // namespace

bool DecodeSoundFile(const std::string& path, Pcm& out) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    if (StartsWith(bytes, "RIFF")) return DecodeWavMemory(bytes.data(), bytes.size(), out);
    if (StartsWith(bytes, "OggS")) return DecodeOggMemory(bytes.data(), bytes.size(), out);
    return false;
}

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

// A WAV is short and decoded whole; an Ogg file is only checked here. Its voices read it as they
// play, so a music track takes no memory for its audio, playing or not.
bool Mixer::ReadSound(const std::string& path, Sound& sound) {
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    if (StartsWith(bytes, "RIFF")) {
        if (!DecodeWavMemory(bytes.data(), bytes.size(), sound.pcm)) return false;
        KeepMonoAsMono(sound.pcm);
        sound.frames = sound.pcm.samples.size() / static_cast<size_t>(sound.pcm.channels);
        return true;
    }
    if (StartsWith(bytes, "OggS")) {
        if (!ReadOggFormat(bytes.data(), bytes.size(), sound.oggFormat)) return false;
        sound.streamed = true;
        sound.frames = sound.oggFormat.mixFrames;
        return true;
    }
    return false;
}

// The decoders give stereo; a sound whose two sides are the same everywhere (every effect the game
// ships is mono) is kept as one, which halves what the effects hold.
void Mixer::KeepMonoAsMono(Pcm& pcm) {
    std::vector<int16_t>& samples = pcm.samples;
    for (size_t i = 0; i + 1 < samples.size(); i += 2) {
        if (samples[i] != samples[i + 1]) return;
    }
    for (size_t i = 0; 2 * i < samples.size(); ++i)
        samples[i] = samples[2 * i];
    samples.resize(samples.size() / 2);
    samples.shrink_to_fit();
    pcm.channels = 1;
}

int Mixer::Load(const std::string& path, int voices) {
    auto sound = std::make_unique<Sound>();
    if (!ReadSound(path, *sound)) return -1;
    sound->path = path;
    sound->voices.resize(static_cast<size_t>(std::clamp(voices, 1, 64)));
    UpdateGains(*sound);
    sounds_.push_back(std::move(sound));
    return static_cast<int>(sounds_.size() - 1);
}

void Mixer::Delete(int sound) {
    if (Valid(sound)) sounds_[static_cast<size_t>(sound)].reset();
}

bool Mixer::Valid(int sound) const {
    return Find(sound) != nullptr;
}

Mixer::Sound* Mixer::Find(int sound) {
    return const_cast<Sound*>(static_cast<const Mixer*>(this)->Find(sound));
}

const Mixer::Sound* Mixer::Find(int sound) const {
    if (sound < 0 || static_cast<size_t>(sound) >= sounds_.size()) return nullptr;
    return sounds_[static_cast<size_t>(sound)].get();
}

void Mixer::SetVolume(int sound, int volume) {
    if (Sound* found = Find(sound)) {
        found->volume = std::clamp(volume, 0, 255);
        UpdateGains(*found);
    }
}

void Mixer::SetPan(int sound, int pan) {
    if (Sound* found = Find(sound)) {
        found->pan = std::clamp(pan, -255, 255);
        UpdateGains(*found);
    }
}

void Mixer::SetGroup(int sound, int group) {
    Sound* found = Find(sound);
    if (found == nullptr || group < 0 || group >= kGroups) return;
    found->group = group;
    UpdateGains(*found);
}

void Mixer::SetGroupVolume(int group, int percent) {
    if (group < 0 || group >= kGroups) return;
    const float level = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
    groupGains_[static_cast<size_t>(group)] = level * level;
    for (const std::unique_ptr<Sound>& sound : sounds_) {
        if (sound) UpdateGains(*sound);
    }
}

void Mixer::UpdateGains(Sound& sound) const {
    const float level = static_cast<float>(sound.volume) / 255.0f;
    const float gain = level * level * groupGains_[static_cast<size_t>(sound.group)];
    sound.gainLeft = gain * static_cast<float>(255 - std::max(sound.pan, 0)) / 255.0f;
    sound.gainRight = gain * static_cast<float>(255 + std::min(sound.pan, 0)) / 255.0f;
}

void Mixer::Play(int sound, bool loop, bool fromStart) {
    Sound* found = Find(sound);
    if (found == nullptr) return;
    if (fromStart && JoinStartingVoice(*found, loop)) return;
    const int voice = fromStart ? PickVoiceToStart(*found) : PickVoiceToResume(*found);
    if (voice >= 0) StartVoice(*found, voice, loop, fromStart);
}

// Several enemies breaking up in one frame start the same sound together: stacked, eight of them
// were one sound eight times as loud, far past full scale. Sounds started between two mixes start
// on the same sample, whichever frames started them.
bool Mixer::JoinStartingVoice(Sound& sound, bool loop) {
    for (Voice& voice : sound.voices) {
        if (voice.playing && voice.unmixed && voice.loop == loop) {
            ++voice.copies;
            return true;
        }
    }
    return false;
}

// An idle voice, preferring one that holds no stopped position worth resuming; else the oldest.
int Mixer::PickVoiceToStart(const Sound& sound) {
    int idle = -1;
    int oldest = 0;
    for (int i = 0; i < static_cast<int>(sound.voices.size()); ++i) {
        const Voice& voice = sound.voices[static_cast<size_t>(i)];
        if (!voice.playing && (idle < 0 || idle == sound.resumeVoice)) idle = i;
        if (voice.startOrder < sound.voices[static_cast<size_t>(oldest)].startOrder) oldest = i;
    }
    return idle >= 0 ? idle : oldest;
}

// The voice Stop stopped; else any idle voice, which goes on from where it is. When every voice
// already plays there is nothing to resume.
int Mixer::PickVoiceToResume(const Sound& sound) {
    if (sound.resumeVoice >= 0) return sound.resumeVoice;
    for (int i = 0; i < static_cast<int>(sound.voices.size()); ++i) {
        if (!sound.voices[static_cast<size_t>(i)].playing) return i;
    }
    return -1;
}

void Mixer::StartVoice(Sound& sound, int index, bool loop, bool fromStart) {
    if (sound.streamed && !AnyStream(sound) && !StillTheLoadedOgg(sound)) return;
    Voice& voice = sound.voices[static_cast<size_t>(index)];
    if (fromStart || voice.position >= sound.frames) voice.position = 0;
    voice.playing = true;
    voice.loop = loop;
    voice.startOrder = nextStartOrder_++;
    voice.copies = 1;
    voice.unmixed = voice.position == 0;
    if (sound.resumeVoice == index) sound.resumeVoice = -1;
    // The decoder is made and put in place here, on the game's thread, not in the audio callback.
    if (sound.streamed) {
        if (voice.stream == nullptr) voice.stream = std::make_unique<OggStream>(sound.path, sound.oggFormat);
        voice.stream->MoveTo(voice.position);
    }
}

// The file read at load may have been replaced or removed since: a file that no longer has the
// format the sound was loaded with stays silent rather than play as something else. It is checked
// whole each time the sound starts again after a stop; its voices then read it as they play.
bool Mixer::StillTheLoadedOgg(const Sound& sound) {
    std::vector<uint8_t> bytes;
    OggFormat format;
    if (!ReadWholeFile(sound.path, bytes) || !ReadOggFormat(bytes.data(), bytes.size(), format) ||
        format.rate != sound.oggFormat.rate || format.channels != sound.oggFormat.channels ||
        format.sourceFrames != sound.oggFormat.sourceFrames) {
        ReportUnloadable(sound.path, "the Ogg Vorbis sound it was", "it stays silent");
        return false;
    }
    return true;
}

bool Mixer::AnyStream(const Sound& sound) {
    return std::any_of(sound.voices.begin(), sound.voices.end(),
                       [](const Voice& voice) { return voice.stream != nullptr; });
}

// A voice made to go on later opens the file and seeks afresh.
void Mixer::CloseStreams(Sound& sound) {
    for (Voice& voice : sound.voices)
        voice.stream.reset();
}

void Mixer::Stop(int sound) {
    Sound* found = Find(sound);
    if (found == nullptr) return;
    // The latest-started of the playing voices is the one a later resume picks up.
    const Voice* latest = nullptr;
    for (Voice& voice : found->voices) {
        if (voice.playing && (latest == nullptr || voice.startOrder > latest->startOrder)) latest = &voice;
    }
    if (latest != nullptr) found->resumeVoice = static_cast<int>(latest - found->voices.data());
    for (Voice& voice : found->voices)
        voice.playing = false;
    if (found->streamed) CloseStreams(*found);
}

int Mixer::Playing(int sound) const {
    const Sound* found = Find(sound);
    if (found == nullptr) return 0;
    return std::any_of(found->voices.begin(), found->voices.end(), [](const Voice& v) { return v.playing; })
               ? 1
               : 0;
}

const std::string& Mixer::Path(int sound) const {
    static const std::string none;
    const Sound* found = Find(sound);
    return found != nullptr ? found->path : none;
}

// A stream always hands out stereo frames.
size_t Mixer::VoiceChannels(const Sound& sound) {
    return sound.streamed ? 2 : static_cast<size_t>(sound.pcm.channels);
}

const int16_t* Mixer::VoiceSamples(const Sound& sound, Voice& voice, int frames) {
    if (!sound.streamed) return sound.pcm.samples.data() + VoiceChannels(sound) * voice.position;
    return voice.stream != nullptr ? voice.stream->Read(voice.position, frames) : nullptr;
}

void Mixer::MixVoice(const Sound& sound, Voice& voice, float* chunk, int frames) {
    static_assert(kChunkFrames <= OggStream::kMaxReadFrames);
    while (frames > 0) {
        if (voice.position >= sound.frames) {
            if (!voice.loop) {
                voice.playing = false;
                voice.position = sound.frames;
                return;
            }
            voice.position = 0;
        }
        const int count =
            static_cast<int>(std::min(static_cast<size_t>(frames), sound.frames - voice.position));
        if (const int16_t* samples = VoiceSamples(sound, voice, count)) {
            // A mono sound's one sample feeds both sides.
            const size_t channels = VoiceChannels(sound), right = channels - 1;
            const float copies = std::sqrt(static_cast<float>(voice.copies));
            const float left = sound.gainLeft * copies, rightGain = sound.gainRight * copies;
            for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
                chunk[2 * i] += static_cast<float>(samples[channels * i]) * left;
                chunk[2 * i + 1] += static_cast<float>(samples[channels * i + right]) * rightGain;
            }
        }
        voice.unmixed = false;
        voice.position += static_cast<size_t>(count);
        chunk += 2 * count;
        frames -= count;
    }
    if (voice.position >= sound.frames && !voice.loop) voice.playing = false;
}

void Mixer::MixFloat(float* out, int frames) {
    if (held_) {
        std::fill_n(out, 2 * std::max(frames, 0), 0.0f);
        return;
    }
    while (frames > 0) {
        const int count = std::min(frames, kChunkFrames);
        std::fill_n(out, 2 * count, 0.0f);
        for (const auto& sound : sounds_) {
            if (sound == nullptr) continue;
            for (Voice& voice : sound->voices) {
                if (voice.playing) MixVoice(*sound, voice, out, count);
            }
        }
        out += 2 * count;
        frames -= count;
    }
}

void Mixer::Mix(int16_t* out, int frames) {
    while (frames > 0) {
        const int count = std::min(frames, kChunkFrames);
        MixFloat(chunk_.data(), count);
        for (int i = 0; i < 2 * count; ++i)
            out[i] = ClipToInt16(chunk_[static_cast<size_t>(i)]);
        out += 2 * count;
        frames -= count;
    }
}

// A loop that has played k >= 1 frames from p stands at (p + k - 1) % length + 1: it wraps only
// when it needs the next frame, just as MixVoice does.
void Mixer::AdvanceVoice(Voice& voice, size_t length, size_t frames) {
    voice.unmixed = false;
    if (voice.loop) {
        voice.position = (voice.position + frames - 1) % length + 1;
        return;
    }
    voice.position = std::min(voice.position + frames, length);
    if (voice.position >= length) voice.playing = false;
}

void Mixer::Advance(int frames) {
    if (!held_) Skip(frames);
}

void Mixer::Skip(int frames) {
    if (frames <= 0) return;
    for (const auto& sound : sounds_) {
        if (sound == nullptr) continue;
        for (Voice& voice : sound->voices) {
            if (voice.playing) AdvanceVoice(voice, sound->frames, static_cast<size_t>(frames));
        }
    }
}

// Let go, every track's decoder is told its voice's place here, on the game's thread, so the audio
// callback goes on reading without a seek of its own; while held, skips only move the voices.
void Mixer::Hold(bool held) {
    if (held_ && !held) {
        for (const auto& sound : sounds_) {
            if (sound == nullptr) continue;
            for (Voice& voice : sound->voices) {
                if (voice.playing && voice.stream != nullptr) voice.stream->MoveTo(voice.position);
            }
        }
    }
    held_ = held;
}

Mixer::SoundState Mixer::SaveState() const {
    SoundState state;
    state.nextStartOrder = nextStartOrder_;
    for (const auto& sound : sounds_) {
        SoundState::Entry entry{0, 0, -1, {}};
        if (sound != nullptr) {
            entry = {sound->volume, sound->pan, sound->resumeVoice, {}};
            for (const Voice& voice : sound->voices)
                entry.voices.push_back({voice.position, voice.playing, voice.loop, voice.startOrder,
                                        voice.copies, voice.unmixed});
        }
        state.sounds.push_back(std::move(entry));
    }
    return state;
}

// A streamed voice that plays again gets its decoder back at its place; one that doesn't lets its
// file go, as a stop does.
void Mixer::RestoreState(const SoundState& state) {
    nextStartOrder_ = std::max(nextStartOrder_, state.nextStartOrder);
    for (size_t i = 0; i < sounds_.size() && i < state.sounds.size(); ++i) {
        Sound* sound = sounds_[i].get();
        const SoundState::Entry& entry = state.sounds[i];
        if (sound == nullptr || entry.voices.size() != sound->voices.size()) continue;
        sound->volume = entry.volume;
        sound->pan = entry.pan;
        sound->resumeVoice = entry.resumeVoice;
        UpdateGains(*sound);
        for (size_t v = 0; v < sound->voices.size(); ++v) {
            Voice& voice = sound->voices[v];
            const SoundState::VoiceState& saved = entry.voices[v];
            voice.position = saved.position;
            voice.playing = saved.playing;
            voice.loop = saved.loop;
            voice.startOrder = saved.startOrder;
            voice.copies = saved.copies;
            voice.unmixed = saved.unmixed;
            if (!sound->streamed) continue;
            if (!voice.playing) {
                voice.stream.reset();
            } else {
                if (voice.stream == nullptr)
                    voice.stream = std::make_unique<OggStream>(sound->path, sound->oggFormat);
                voice.stream->MoveTo(voice.position);
            }
        }
    }
}

void Mixer::Clear() {
    sounds_.clear();
}

Mixer& Sounds() {
    static Mixer mixer;
    return mixer;
}

} // namespace kit::core
