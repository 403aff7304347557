// A writer for the top ten's record tests: enters games of FIRST, FIRST + 1, ... points through the
// game's own file again and again, each going in at the top, and after each says on stdout the
// score it entered, until killed.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "app/TopTenFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: topten-writer FILE FIRST\n");
        return 2;
    }
    const CTopTenFile file(argv[1], "");
    for (int score = std::atoi(argv[2]);; ++score) {
        int place = 0;
        std::string problem, error;
        const CTopTenRow game = {score, "2024-12-19T10:00:00", "boss", score % 10,
                                 std::to_string(score) + ".rep"};
        if (!file.Enter(game, &place, &problem, &error) || place != 1) {
            std::fprintf(stderr, "topten-writer: %s%s\n", error.c_str(), problem.c_str());
            return 1;
        }
        // One write(2) per line: a pipe never splits it, so a kill leaves whole lines behind.
        const std::string line = std::to_string(score) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
            return 1;
        }
    }
}
