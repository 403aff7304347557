// Parsing of note names and pitch classes.
#include "NoteName.h"

#include <stdexcept>
#include <string>

namespace {

int LetterPitchClass(char letter) {
    switch (letter) {
    case 'C':
        return 0;
    case 'D':
        return 2;
    case 'E':
        return 4;
    case 'F':
        return 5;
    case 'G':
        return 7;
    case 'A':
        return 9;
    case 'B':
        return 11;
    default:
        return -1;
    }
}

// Semitones above the octave's C, before wrapping: "Cb" is -1 and "B#" is 12, so the octave digit
// that follows means what a musician means by it.
int SemitonesAboveC(std::string_view text, size_t& used) {
    if (text.empty() || LetterPitchClass(text[0]) < 0)
        throw std::invalid_argument("not a note name: '" + std::string(text) + "'");
    int semitones = LetterPitchClass(text[0]);
    used = 1;
    while (used < text.size() && (text[used] == '#' || text[used] == 'b')) {
        semitones += text[used] == '#' ? 1 : -1;
        ++used;
    }
    return semitones;
}

} // namespace

int NoteName::PitchClass(std::string_view text, size_t& used) {
    return (SemitonesAboveC(text, used) + 12) % 12;
}

int NoteName::Key(std::string_view name) {
    size_t used = 0;
    const int semitones = SemitonesAboveC(name, used);
    const std::string_view octave = name.substr(used);
    if (octave.size() != 1 || octave[0] < '0' || octave[0] > '8')
        throw std::invalid_argument("note without an octave 0-8: '" + std::string(name) + "'");
    return 12 * (octave[0] - '0' + 1) + semitones;
}
