// The date of a game's end and the words for how far it got.
#include "app/FinishedGame.h"

#include <algorithm>
#include <cctype>
#include <ctime>

std::string CFinishedGame::DateNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

bool CFinishedGame::IsReached(const std::string& word) {
    if (word == "boss" || word == "clear") {
        return true;
    }
    const bool digits =
        !word.empty() && word.size() <= 2 &&
        std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    return digits && word[0] != '0';
}
