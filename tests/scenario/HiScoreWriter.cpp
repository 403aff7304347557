// A writer for the record test: saves the high score through the game's own file again and again,
// FIRST, FIRST + 1, ..., and after each save says on stdout the value now on disk, until killed or,
// when COUNT is given, COUNT saves are done.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/HiScoreFile.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: hiscore-writer FILE FIRST [COUNT]\n");
        return 2;
    }
    const CHiScoreFile file(argv[1], "");
    const int first = std::atoi(argv[2]);
    const int count = argc == 4 ? std::atoi(argv[3]) : -1;
    for (int value = first; count < 0 || value - first < count; ++value) {
        if (!file.Write(value)) {
            std::fprintf(stderr, "hiscore-writer: %s: cannot be written\n", argv[1]);
            return 1;
        }
        // One write(2) per line: a pipe never splits it, so a kill leaves whole lines behind.
        const std::string line = std::to_string(value) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            return 1;
        }
    }
    return 0;
}
