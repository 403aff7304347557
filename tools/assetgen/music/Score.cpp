// Score events and the notation that writes them.
#include "Score.h"

#include "NoteName.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace {

// Turns text notation into a flat list of MIDI-like events. Line, Drum, Chords, Arpeggio and Bass
// all end in Note, which together with Control and Instrument goes through Add, where ranges are
// checked. The three chord parts walk a progression symbol by symbol and repeat their pattern
// under each chord through Rhythm, cutting it at the chord's end. Events are stored in the order
// of the calls and put in time order only in the copy SortedEvents returns.
constexpr double kEpsilonBeats = 1e-9;
constexpr double kHeldLegato = 0.97; // held chords and bass lift just before the next strike

// Words of the notation; bar lines ('|') separate like spaces.
std::vector<std::string_view> Tokens(std::string_view text) {
    constexpr std::string_view kSeparators = " |\n\t";
    std::vector<std::string_view> tokens;
    size_t at = 0;
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(kSeparators, at);
        if (start == std::string_view::npos) break;
        const size_t end = std::min(text.find_first_of(kSeparators, start), text.size());
        tokens.push_back(text.substr(start, end - start));
        at = end;
    }
    return tokens;
}

// The whole text must be a positive number: an empty length, "1.5x" and 0 all throw.
double ParseBeats(std::string_view text) {
    double beats = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), beats);
    if (error != std::errc() || end != text.data() + text.size() || beats <= 0)
        throw std::invalid_argument("bad length: '" + std::string(text) + "'");
    return beats;
}

// The floor is 1 because MIDI reads a note-on with velocity 0 as a release.
int ClampVelocity(double velocity) {
    return std::clamp(static_cast<int>(std::lround(velocity)), 1, 127);
}

// Loudness of a grid character relative to the part's velocity; 0 for anything that is not a strike.
int StepVelocity(char step, int velocity) {
    if (step == 'x') return velocity;
    if (step == 'X') return ClampVelocity(velocity + 20);
    if (step == 'o') return ClampVelocity(velocity * 0.5);
    // '9' is the full velocity and lower digits are ninths of it: '5' at velocity 100 gives 56.
    if (step >= '1' && step <= '9') return ClampVelocity(velocity * (step - '0') / 9.0);
    return 0;
}

} // namespace

Score::Score(std::string title, double bpm, double lengthBeats, bool loops)
    : title_(std::move(title)), bpm_(bpm), lengthBeats_(lengthBeats), loops_(loops) {}

void Score::Add(double beat, ScoreEvent::Kind kind, int channel, int data1, int data2) {
    if (channel < 0 || channel > 15 || data1 < 0 || data1 > 127 || data2 < 0 || data2 > 127)
        throw std::invalid_argument(title_ + ": event out of MIDI range");
    // The tolerance lets a run of fractional lengths end exactly on the loop point despite
    // rounding. A piece that does not loop has no upper limit.
    if (beat < -kEpsilonBeats || (loops_ && beat > lengthBeats_ + kEpsilonBeats))
        throw std::invalid_argument(title_ + ": event at beat " + std::to_string(beat) + " outside the loop");
    events_.push_back({beat, kind, channel, data1, data2});
}

std::vector<ScoreEvent> Score::SortedEvents() const {
    std::vector<ScoreEvent> sorted = events_;
    // Stability matters: two values for the same controller on the same beat keep the order they
    // were added in, so the later call has the last word.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ScoreEvent& a, const ScoreEvent& b) {
        if (std::abs(a.beat - b.beat) > kEpsilonBeats) return a.beat < b.beat;
        // Relies on the order in which Kind declares its values.
        return a.kind < b.kind;
    });
    return sorted;
}

void Score::Instrument(int channel, int program, int volume, int pan, int reverb, int chorus) {
    Add(0, ScoreEvent::Kind::Program, channel, program, 0);
    // Standard MIDI controllers: 7 is volume, 10 pan (64 is the centre), 91 reverb and 93 chorus.
    Control(channel, 0, 7, volume);
    Control(channel, 0, 10, pan);
    Control(channel, 0, 91, reverb);
    Control(channel, 0, 93, chorus);
}

void Score::Control(int channel, double beat, int controller, int value) {
    Add(beat, ScoreEvent::Kind::Control, channel, controller, value);
}

void Score::Swell(int channel, double fromBeat, double toBeat, int fromValue, int toValue) {
    constexpr double kStep = 0.25;
    // One event per quarter beat, both ends included: 16 beats give 64 steps and 65 events. At
    // least one step keeps the division below valid when both beats are equal.
    const int steps = std::max(1, static_cast<int>(std::lround((toBeat - fromBeat) / kStep)));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        Control(channel, fromBeat + (toBeat - fromBeat) * t, 11,
                static_cast<int>(std::lround(fromValue + (toValue - fromValue) * t)));
    }
}

void Score::Note(int channel, double beat, double length, int key, int velocity) {
    Add(beat, ScoreEvent::Kind::NoteOn, channel, key, velocity);
    // The release goes through the same check as the strike, so in a looping piece the end of the
    // note must fit too.
    Add(beat + length, ScoreEvent::Kind::NoteOff, channel, key, 0);
}

double Score::Line(int channel, double beat, std::string_view notes, int velocity, int transpose,
                   double legato) {
    // Length for tokens before the first ':'; after that the last one given carries on, through
    // rests as well.
    double length = 1;
    for (std::string_view token : Tokens(notes)) {
        int tokenVelocity = velocity;
        // The mark stands after the length, as in "E5:3!", and must come off before ParseBeats,
        // which rejects trailing characters.
        if (token.back() == '!' || token.back() == '?') {
            tokenVelocity = ClampVelocity(token.back() == '!' ? velocity + 18 : velocity * 0.65);
            token.remove_suffix(1);
        }
        std::string_view keys = token;
        if (const size_t colon = token.find(':'); colon != std::string_view::npos) {
            length = ParseBeats(token.substr(colon + 1));
            keys = token.substr(0, colon);
        }
        if (keys != "r") {
            // For "D4+A4" the name ends are found at 2 and 5; at then becomes 6, past the size,
            // and the loop stops.
            for (size_t at = 0; at <= keys.size();) {
                const size_t plus = std::min(keys.find('+', at), keys.size());
                Note(channel, beat, length * legato, NoteName::Key(keys.substr(at, plus - at)) + transpose,
                     tokenVelocity);
                at = plus + 1;
            }
        }
        // Advances by the written length, not the shortened sounding one, so legato leaves gaps
        // without shifting later notes.
        beat += length;
    }
    return beat;
}

template <typename Strike>
void Score::Rhythm(double beat, std::string_view rhythm, double step, Strike strike) {
    // Spaces go first so that an index is a step number.
    std::string steps;
    for (char c : rhythm)
        if (c != ' ') steps.push_back(c);
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] == '-' || steps[i] == '.') continue;
        size_t held = 1;
        // In "x..x..x.x-------" with a quarter-beat step, the last strike is at index 8, so it
        // starts on beat 2 and holds 8 steps, or 2 beats.
        while (i + held < steps.size() && steps[i + held] == '-')
            ++held;
        strike(steps[i], beat + step * static_cast<double>(i), step * static_cast<double>(held));
    }
}

void Score::Drum(double beat, int key, std::string_view steps, double step, int velocity) {
    Rhythm(beat, steps, step, [&](char c, double at, double) {
        if (const int hit = StepVelocity(c, velocity); hit > 0) Note(kDrumChannel, at, step * 0.5, key, hit);
    });
}

void Score::Chords(int channel, double beat, Progression progression, VoiceLeader& voices,
                   std::string_view rhythm, double step, int velocity) {
    for (std::string_view symbol : Tokens(progression.chords)) {
        // Voiced once per chord, not once per repeat of the rhythm; voices remembers the result,
        // so the order of the chords shapes each voicing.
        const std::vector<int> keys = voices.Next(Chord::Parse(symbol));
        const double chordEnd = beat + progression.beatsEach;
        for (double bar = beat; bar < chordEnd - kEpsilonBeats;
             bar += step * static_cast<double>(rhythm.size())) {
            Rhythm(bar, rhythm, step, [&](char c, double at, double held) {
                // A hold running past the chord is cut at its end: 4 beats under a 4-beat chord
                // sound for 3.88.
                const double length = std::min(held, chordEnd - at) * kHeldLegato;
                // A pattern longer than the chord loses the strikes that fall beyond it.
                if (at >= chordEnd - kEpsilonBeats) return;
                for (int key : keys)
                    Note(channel, at, length, key, StepVelocity(c, velocity));
            });
        }
        beat = chordEnd;
    }
}

void Score::Arpeggio(int channel, double beat, Progression progression, VoiceLeader& voices,
                     std::string_view pattern, double step, int velocity) {
    for (std::string_view symbol : Tokens(progression.chords)) {
        const std::vector<int> keys = voices.Next(Chord::Parse(symbol));
        const double chordEnd = beat + progression.beatsEach;
        for (double bar = beat; bar < chordEnd - kEpsilonBeats;
             bar += step * static_cast<double>(pattern.size())) {
            Rhythm(bar, pattern, step, [&](char c, double at, double held) {
                if (c < '0' || c > '9' || at >= chordEnd - kEpsilonBeats) return;
                const size_t index = static_cast<size_t>(c - '0');
                // With three keys, digit 3 wraps to the lowest key and adds 12, an octave up.
                const int key = keys[index % keys.size()] + 12 * static_cast<int>(index / keys.size());
                Note(channel, at, std::min(held, chordEnd - at) * kHeldLegato, key, velocity);
            });
        }
        beat = chordEnd;
    }
}

void Score::Bass(int channel, double beat, Progression progression, std::string_view pattern, double step,
                 int velocity, int lowestKey) {
    for (std::string_view symbol : Tokens(progression.chords)) {
        const Chord chord = Chord::Parse(symbol);
        // The first key at or above lowestKey with the bass's pitch class. With a floor of 38
        // (class 2), class 9 gives 38 + 7 = 45 and class 1 gives 49, so the result is at most 11
        // above the floor.
        const int bassKey = lowestKey + (chord.Bass() - lowestKey % 12 + 12) % 12;
        const double chordEnd = beat + progression.beatsEach;
        for (double bar = beat; bar < chordEnd - kEpsilonBeats;
             bar += step * static_cast<double>(pattern.size())) {
            Rhythm(bar, pattern, step, [&](char c, double at, double held) {
                if (at >= chordEnd - kEpsilonBeats) return;
                const bool octave = c == '8';
                const int member = octave ? chord.Bass() : chord.Member(c);
                // Members are placed 0 to 11 keys above the bass: over class 2 on key 38, class 9
                // lands on 45. For '8' the interval is 0 and the octave makes it 50.
                const int key = bassKey + (member - chord.Bass() + 12) % 12 + (octave ? 12 : 0);
                Note(channel, at, std::min(held, chordEnd - at) * kHeldLegato, key, velocity);
            });
        }
        beat = chordEnd;
    }
}
