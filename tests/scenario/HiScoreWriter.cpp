// A writer for the record tests: saves the high score through the game's own file again and again,
// FIRST, FIRST + 1, ..., and after each save says on stdout the value it saved, until killed or,
// when COUNT is given, COUNT saves are done. With --user, USER is the per-user copy the game would
// fall back to, so a test sees that a save never strays there while FILE's folder can be written.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "app/HiScoreFile.h"

int main(int argc, char** argv) {
    std::string user;
    if (argc >= 3 && std::strcmp(argv[1], "--user") == 0) {
        user = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: hiscore-writer [--user USER] FILE FIRST [COUNT]\n");
        return 2;
    }
    const CHiScoreFile file(argv[1], user);
    const int first = std::atoi(argv[2]);
    const int count = argc == 4 ? std::atoi(argv[3]) : -1;
    for (int value = first; count < 0 || value - first < count; ++value) {
        std::string error;
        if (!file.Raise(value, &error)) {
            std::fprintf(stderr, "hiscore-writer: %s\n", error.c_str());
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
