// FluidSynth driven sample by sample.
#include "FluidRenderer.h"

#include <fluidsynth.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};

std::unique_ptr<fluid_settings_t, SettingsDeleter> MakeSettings() {
    // Only errors: FluidR3's few harmless modulator warnings would clutter every build log.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
    if (!settings) throw std::runtime_error("FluidSynth settings could not be created");
    fluid_settings_setnum(settings.get(), "synth.sample-rate", StereoSound::kRate);
    // Headroom inside the synthesizer; the mastering stage sets the final level.
    fluid_settings_setnum(settings.get(), "synth.gain", 0.3);
    fluid_settings_setint(settings.get(), "synth.polyphony", 512);
    // One core and no worker threads: the same score gives the same samples on every run.
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setnum(settings.get(), "synth.reverb.room-size", 0.72);
    fluid_settings_setnum(settings.get(), "synth.reverb.damp", 0.35);
    fluid_settings_setnum(settings.get(), "synth.reverb.width", 0.9);
    fluid_settings_setnum(settings.get(), "synth.reverb.level", 0.75);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 1);
    return settings;
}

void Apply(fluid_synth_t* synth, const ScoreEvent& event) {
    switch (event.kind) {
    case ScoreEvent::Kind::Program:
        fluid_synth_program_change(synth, event.channel, event.data1);
        break;
    case ScoreEvent::Kind::Control:
        fluid_synth_cc(synth, event.channel, event.data1, event.data2);
        break;
    case ScoreEvent::Kind::NoteOff:
        fluid_synth_noteoff(synth, event.channel, event.data1);
        break;
    case ScoreEvent::Kind::NoteOn:
        fluid_synth_noteon(synth, event.channel, event.data1, event.data2);
        break;
    }
}

void Write(fluid_synth_t* synth, StereoSound& sound, size_t from, size_t to) {
    constexpr size_t kChunk = 4096;
    while (from < to) {
        const int frames = static_cast<int>(std::min(kChunk, to - from));
        if (fluid_synth_write_float(synth, frames, sound.left.data(), static_cast<int>(from), 1,
                                    sound.right.data(), static_cast<int>(from), 1) != FLUID_OK)
            throw std::runtime_error("FluidSynth failed while rendering");
        from += static_cast<size_t>(frames);
    }
}

} // namespace

FluidRenderer::FluidRenderer(std::string soundFontPath) : soundFontPath_(std::move(soundFontPath)) {
    // FluidSynth fills its shared tables when the first synthesizer starts, without a lock: start
    // one here, before renders run side by side, or the tables race and the output changes run to run.
    auto settings = MakeSettings();
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) throw std::runtime_error("FluidSynth could not start");
}

StereoSound FluidRenderer::Render(const Score& score, double seconds) const {
    auto settings = MakeSettings();
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings.get()));
    if (!synth) throw std::runtime_error("FluidSynth could not start");
    if (fluid_synth_sfload(synth.get(), soundFontPath_.c_str(), 1) == FLUID_FAILED)
        throw std::runtime_error("FluidSynth could not load " + soundFontPath_);

    const size_t total = static_cast<size_t>(std::lround(seconds * StereoSound::kRate));
    StereoSound sound;
    sound.left.assign(total, 0.0f);
    sound.right.assign(total, 0.0f);
    size_t written = 0;
    for (const ScoreEvent& event : score.SortedEvents()) {
        const size_t at =
            std::min(total, static_cast<size_t>(std::lround(score.Seconds(event.beat) * StereoSound::kRate)));
        Write(synth.get(), sound, written, at);
        written = at;
        Apply(synth.get(), event);
    }
    Write(synth.get(), sound, written, total);
    return sound;
}
