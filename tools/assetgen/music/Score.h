// A piece of music as timed General MIDI events, and the notation its pieces are written in: notes
// by name with lengths in beats, chords by symbol, drums on a grid of steps.
#pragma once

#include "VoiceLeader.h"

#include <string>
#include <string_view>
#include <vector>

struct ScoreEvent {
    // At one instant, programs and controllers go first and note-offs before note-ons, so a note
    // struck again on the same key is not cut by its own predecessor's release.
    enum class Kind { Program, Control, NoteOff, NoteOn };
    double beat = 0;
    Kind kind = Kind::NoteOn;
    int channel = 0;
    int data1 = 0;
    int data2 = 0;
};

// Which chords a harmony part follows: symbols separated by spaces ('|' marks bars for the reader
// and is skipped), each chord lasting `beatsEach`.
struct Progression {
    std::string_view chords;
    double beatsEach = 4;
};

class Score {
public:
    static constexpr int kDrumChannel = 9; // General MIDI's channel 10

    // A looping piece must end every note by `lengthBeats`: what rings on is folded into its start.
    Score(std::string title, double bpm, double lengthBeats, bool loops);

    const std::string& Title() const { return title_; }
    double Bpm() const { return bpm_; }
    double LengthBeats() const { return lengthBeats_; }
    double Seconds(double beat) const { return beat * 60.0 / bpm_; }
    bool Loops() const { return loops_; }
    std::vector<ScoreEvent> SortedEvents() const;

    void Instrument(int channel, int program, int volume, int pan, int reverb, int chorus = 0);
    void Control(int channel, double beat, int controller, int value);
    // Expression (CC 11) moving smoothly from one value to another between two beats.
    void Swell(int channel, double fromBeat, double toBeat, int fromValue, int toValue);
    void Note(int channel, double beat, double length, int key, int velocity);

    // A melodic line: "D5:.75 E5 F#5:.5 A5:2 r:1 D4+A4:2". Each token is a note, keys joined by '+'
    // for a chord, or 'r' for a rest, with its length in beats after ':' (a missing length repeats
    // the last one); a trailing '!' accents it, '?' plays it softly. Returns the beat after the line.
    double Line(int channel, double beat, std::string_view notes, int velocity, int transpose = 0,
                double legato = 0.92);

    // Drum hits on a grid: one character per `step` beats: '.' rest, 'x' hit, 'X' accent, 'o' ghost,
    // '1'-'9' graded loudness for rolls and swells. Spaces are skipped.
    void Drum(double beat, int key, std::string_view steps, double step = 0.25, int velocity = 100);

    // Chords voiced by `voices`, struck to a rhythm repeated under every chord: one character per
    // `step` beats, 'x' strikes, 'X' accents, '-' holds, '.' rests.
    void Chords(int channel, double beat, Progression progression, VoiceLeader& voices,
                std::string_view rhythm, double step, int velocity);
    // Broken chords: digits index the voiced chord from its lowest key (indices past the top go on
    // an octave up), '-' holds, '.' rests; one character per `step` beats, repeated under every chord.
    void Arpeggio(int channel, double beat, Progression progression, VoiceLeader& voices,
                  std::string_view pattern, double step, int velocity);
    // A bass line from each chord: 'R' the bass note, '3' '5' '7' chord members above it, '8' the
    // bass an octave up, '-' hold, '.' rest; `lowestKey` is the floor for the bass note.
    void Bass(int channel, double beat, Progression progression, std::string_view pattern, double step,
              int velocity, int lowestKey);

private:
    void Add(double beat, ScoreEvent::Kind kind, int channel, int data1, int data2);
    // Plays a one-character-per-step rhythm: `strike(char, beat, length)` is called per struck step
    // with the length it is held for.
    template <typename Strike> void Rhythm(double beat, std::string_view rhythm, double step, Strike strike);

    std::string title_;
    double bpm_;
    double lengthBeats_;
    bool loops_;
    std::vector<ScoreEvent> events_;
};
