// How the game's own screens write times and dates: "1:05" for a length or a stage clock, and
// "2024-12-19 17:12" for when a game ended.
#pragma once

#include <ctime>
#include <string>

class CMenuText {
public:
    static std::string Minutes(double seconds);
    static std::string Date(std::time_t when);
    // From a game's date as the records keep it, 2024-12-19T17:12:05.
    static std::string Date(const std::string& recorded);
};
