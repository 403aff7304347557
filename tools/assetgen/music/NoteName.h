// Note names as musicians write them: "C#4" is MIDI key 61, "Bb" is pitch class 10.
#pragma once

#include <string_view>

class NoteName {
public:
    // MIDI key of a name with its octave ("A4" = 69); throws std::invalid_argument on a bad name.
    static int Key(std::string_view name);
    // Pitch class (0 = C) of the letter and accidentals at the start of `text`; `used` receives how
    // many characters they took. Throws std::invalid_argument when `text` starts with no letter.
    static int PitchClass(std::string_view text, size_t& used);
};
