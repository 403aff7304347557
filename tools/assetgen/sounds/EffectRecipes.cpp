// Recipes for every sound effect. Levels: everything peaks below -1 dBFS; the sounds that repeat
// fast (the shot, the sight tick) sit lower so a long burst stays easy on the ear.
#include "EffectRecipes.h"

#include <cmath>
#include <numbers>

#include "Curve.h"
#include "Noise.h"
#include "Oscillator.h"
#include "StateVariableFilter.h"

namespace {

using Filter = StateVariableFilter;
using Shape = Curve::Shape;

constexpr double kFadeIn = 0.002;

double Decay(double t, double timeConstant) {
    return std::exp(-t / timeConstant);
}

// Rises from 0 to 1 over `seconds` along a quarter sine, softer than a straight ramp.
double Attack(double t, double seconds) {
    return t >= seconds ? 1.0 : std::sin(0.5 * std::numbers::pi * t / seconds);
}

Waveform Finished(Waveform take, double peakDb, double fadeOut) {
    take.Finish(peakDb, kFadeIn, fadeOut);
    return take;
}

// A bright triangle chirp falling fast through a closing low-pass: a clean "pew" with no grit.
Waveform Shot() {
    Oscillator tone(Wave::Triangle);
    Oscillator under(Wave::Square);
    Filter soften(Filter::Mode::LowPass, 0.7);
    const Curve pitch({{0, 2100}, {0.075, 560}}, Shape::Exponential);
    const Curve cutoff({{0, 7000}, {0.075, 1500}}, Shape::Exponential);
    Waveform take = Waveform::Render(0.08, [&](double t) {
        const double f = pitch.At(t);
        const float raw = 0.75f * tone.Next(f) + 0.25f * under.Next(f * 0.5);
        return static_cast<float>(soften.Process(raw, cutoff.At(t)) * Attack(t, 0.0015) * Decay(t, 0.022));
    });
    return Finished(std::move(take), -6.0, 0.01);
}

// A dry tick: a high blip over a needle of bright noise.
Waveform EnemyHit() {
    Oscillator blip(Wave::Sine);
    Noise noise(7);
    Filter air(Filter::Mode::HighPass, 0.8);
    Waveform take = Waveform::Render(0.045, [&](double t) {
        const double click = air.Process(noise.Next(), 3500) * Decay(t, 0.004);
        const double tone = blip.Next(2600 - 9000 * t) * Decay(t, 0.009);
        return static_cast<float>((0.8 * click + 0.6 * tone) * Attack(t, 0.0008));
    });
    return Finished(std::move(take), -2.0, 0.008);
}

struct BlastShape {
    double weight;  // 0 = a pop, 1 = the heaviest
    double seconds; // length of the whole tail
    double crack;   // level of the bright first strike
    uint32_t seed;
};

// An explosion: a falling-pitch thump for the body, filtered noise whose cutoff closes as the fire
// dies, crackle of debris, and for the heavy ones a low rumble that outlasts the rest.
Waveform Blast(const BlastShape& blast) {
    const double w = blast.weight;
    Noise noise(blast.seed);
    Noise sparks(blast.seed * 31 + 1);
    Oscillator thump(Wave::Sine);
    Filter fire(Filter::Mode::LowPass, 0.9);
    Filter rumble(Filter::Mode::LowPass, 0.7);
    Filter crackle(Filter::Mode::BandPass, 3.0);
    Filter crackleTop(Filter::Mode::LowPass, 0.7); // keeps the debris from ticking like a clock
    Filter strike(Filter::Mode::HighPass, 0.7);
    const Curve thumpPitch({{0, 130 - 40 * w}, {0.35 + 0.3 * w, 32}}, Shape::Exponential);
    const Curve fireCutoff({{0, 7500 - 3000 * w}, {0.12, 2600 - 1200 * w}, {blast.seconds, 160}},
                           Shape::Exponential);
    const double body = 0.09 + 0.3 * w;
    const double tail = blast.seconds;
    Waveform take = Waveform::Render(blast.seconds, [&](double t) {
        const double shape = Attack(t, 0.003) * (1.0 - t / tail);
        const double boom = thump.Next(thumpPitch.At(t)) * Decay(t, 0.08 + 0.22 * w) * (0.5 + 0.7 * w);
        const double roar = fire.Process(noise.Next(), fireCutoff.At(t)) * Decay(t, body);
        const double low = rumble.Process(noise.Next(), 140) * Decay(t, 0.25 + 0.5 * w) * (1.5 * w);
        const bool spark = sparks.Next() > 1.0f - static_cast<float>(0.004 * Decay(t, 0.2 + 0.3 * w));
        const double debris = crackleTop.Process(
            crackle.Process(spark ? sparks.Next() * 6.0f : 0.0f, 1800 + 1200 * (1 - w)), 3500);
        const double hit = strike.Process(noise.Next(), 2500) * Decay(t, 0.012) * blast.crack;
        return static_cast<float>((boom + roar + low + 0.5 * debris + hit) * shape);
    });
    return Finished(std::move(take), -1.5, 0.05);
}

// A whoosh: band-passed noise sweeping up and back, with a sawtooth glide under it.
Waveform HomingLaser() {
    Noise noise(23);
    Oscillator glide(Wave::Saw);
    Filter sweep(Filter::Mode::BandPass, 3.5);
    Filter tame(Filter::Mode::LowPass, 0.8);
    const Curve band({{0, 500}, {0.22, 5200}, {0.55, 1400}}, Shape::Exponential);
    const Curve pitch({{0, 260}, {0.2, 1250}, {0.55, 620}}, Shape::Exponential);
    const Curve level({{0, 0}, {0.07, 1}, {0.3, 0.8}, {0.55, 0}});
    Waveform take = Waveform::Render(0.55, [&](double t) {
        const double air = sweep.Process(noise.Next(), band.At(t)) * 2.2;
        const double tone = tame.Process(glide.Next(pitch.At(t)), 2.5 * pitch.At(t)) * 0.35;
        return static_cast<float>((air + tone) * level.At(t));
    });
    return Finished(std::move(take), -2.0, 0.03);
}

// Two short square beeps, a fifth apart, softened: the "got it" of a lock.
Waveform LockOn() {
    Oscillator beep(Wave::Square);
    Filter soften(Filter::Mode::LowPass, 0.7);
    Waveform take = Waveform::Render(0.14, [&](double t) {
        const bool second = t >= 0.07;
        const double local = second ? t - 0.07 : t;
        const double gate = local < 0.05 ? Attack(local, 0.003) * (1.0 - local / 0.05) : 0.0;
        const double f = second ? 1760 : 1320;
        return static_cast<float>(soften.Process(beep.Next(f), 4500) * gate);
    });
    return Finished(std::move(take), -3.0, 0.01);
}

// The sight opening: a quick rising chirp, short and light because it ticks ten times a second.
Waveform LockOnSight() {
    Oscillator chirp(Wave::Sine);
    Oscillator sheen(Wave::Sine);
    const Curve pitch({{0, 700}, {0.07, 2300}}, Shape::Exponential);
    Waveform take = Waveform::Render(0.08, [&](double t) {
        const double f = pitch.At(t);
        const double envelope = Attack(t, 0.004) * (1.0 - t / 0.08);
        return static_cast<float>((chirp.Next(f) + 0.2 * sheen.Next(2 * f)) * envelope);
    });
    return Finished(std::move(take), -5.0, 0.008);
}

// Ignition: a soft pop, then a rushing hiss whose band climbs as the motor lights, over a rumble.
Waveform SideWinder() {
    Noise noise(41);
    Oscillator pop(Wave::Sine);
    Filter hiss(Filter::Mode::BandPass, 1.2);
    Filter air(Filter::Mode::HighPass, 0.7);
    Filter rumble(Filter::Mode::LowPass, 0.8);
    const Curve band({{0, 1500}, {0.15, 4500}, {0.9, 6500}}, Shape::Exponential);
    const Curve level({{0, 0}, {0.06, 1}, {0.3, 0.75}, {0.9, 0}});
    Waveform take = Waveform::Render(0.9, [&](double t) {
        const double n = noise.Next();
        const double flame = (hiss.Process(static_cast<float>(n), band.At(t)) +
                              0.1 * air.Process(static_cast<float>(n), 7000));
        const double low = rumble.Process(noise.Next(), 180) * 1.4;
        const double ignite = pop.Next(95 - 40 * t) * Decay(t, 0.05) * 0.8;
        return static_cast<float>((flame + low) * level.At(t) + ignite * Attack(t, 0.002));
    });
    return Finished(std::move(take), -2.0, 0.05);
}

// A bright metallic ping: a few inharmonic partials that die at different rates.
Waveform Reflect() {
    Oscillator p1(Wave::Sine), p2(Wave::Sine), p3(Wave::Sine);
    Noise noise(53);
    Filter click(Filter::Mode::HighPass, 0.7);
    Waveform take = Waveform::Render(0.25, [&](double t) {
        const double ring = p1.Next(1568) * Decay(t, 0.07) + 0.5 * p2.Next(1568 * 2.76) * Decay(t, 0.035) +
                            0.25 * p3.Next(1568 * 5.4) * Decay(t, 0.018);
        const double tick = click.Process(noise.Next(), 5000) * Decay(t, 0.002) * 0.4;
        return static_cast<float>((ring + tick) * Attack(t, 0.001));
    });
    return Finished(std::move(take), -2.0, 0.03);
}

// Confirm: two notes rising a fifth, each a triangle with a touch of square for presence.
Waveform Decide() {
    Waveform take = Waveform::Render(0.32, [](double) { return 0.0f; });
    for (const auto& [start, frequency] : {std::pair{0.0, 1046.5}, std::pair{0.075, 1568.0}}) {
        Oscillator body(Wave::Triangle);
        Oscillator edge(Wave::Square);
        Filter soften(Filter::Mode::LowPass, 0.7);
        const Waveform note = Waveform::Render(0.32 - start, [&](double t) {
            const double raw = body.Next(frequency) + 0.2 * edge.Next(frequency);
            return static_cast<float>(soften.Process(static_cast<float>(raw), 6000) * Attack(t, 0.003) *
                                      Decay(t, 0.08));
        });
        take.Add(note, start, 1.0f);
    }
    return Finished(std::move(take), -1.5, 0.03);
}

// The heroine is hit: a falling, wobbling buzz over a burst of dark noise.
Waveform MyShipHit() {
    Oscillator buzz(Wave::Saw);
    Oscillator wobble(Wave::Sine);
    Noise noise(61);
    Filter dark(Filter::Mode::LowPass, 1.4);
    Filter burst(Filter::Mode::LowPass, 0.8);
    const Curve pitch({{0, 560}, {0.55, 80}}, Shape::Exponential);
    const Curve cutoff({{0, 3500}, {0.55, 350}}, Shape::Exponential);
    Waveform take = Waveform::Render(0.6, [&](double t) {
        const double tremolo = 0.65 + 0.35 * wobble.Next(28);
        const double tone = dark.Process(buzz.Next(pitch.At(t)), cutoff.At(t)) * tremolo * Decay(t, 0.2);
        const double crash = burst.Process(noise.Next(), 2500) * Decay(t, 0.06) * 1.2;
        return static_cast<float>((tone + crash) * Attack(t, 0.002));
    });
    return Finished(std::move(take), -1.5, 0.05);
}

} // namespace

std::vector<Effect> MakeAllEffects() {
    std::vector<Effect> effects;
    // Destruction grows with the enemy: longer, lower and heavier at each step.
    for (int i = 0; i < 6; ++i) {
        const double weight = i / 5.0;
        effects.push_back({"destroy0" + std::to_string(i),
                           Blast({weight, 0.4 + 0.28 * i, 0.3, static_cast<uint32_t>(100 + i)})});
    }
    effects.push_back({"explode01", Blast({0.35, 0.7, 1.0, 201})});
    effects.push_back({"explode02", Blast({0.6, 1.0, 1.0, 202})});
    effects.push_back({"enemy_hit", EnemyHit()});
    effects.push_back({"homing_laser01", HomingLaser()});
    effects.push_back({"lockon", LockOn()});
    effects.push_back({"lockon_sight", LockOnSight()});
    effects.push_back({"shot", Shot()});
    effects.push_back({"sidewinder", SideWinder()});
    effects.push_back({"reflect", Reflect()});
    effects.push_back({"decide", Decide()});
    effects.push_back({"myship_hit", MyShipHit()});
    return effects;
}
