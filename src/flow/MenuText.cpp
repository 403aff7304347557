// Times and dates for the screens, in the player's local time.
#include "flow/MenuText.h"

#include <cstdio>

std::string CMenuText::Minutes(double seconds) {
    // Cuts the fraction, and takes negative or NaN as 0: 65.9 gives 65, then "1:05".
    const int whole = seconds > 0.0 ? static_cast<int>(seconds) : 0;
    char text[24];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

std::string CMenuText::Date(std::time_t when) {
    std::tm local{};
    localtime_r(&when, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string CMenuText::Date(const std::string& recorded) {
    // Characters 0-9 and 11-15 leave out the T and the seconds; text shorter than 16 comes back
    // unchanged.
    return recorded.size() >= 16 ? recorded.substr(0, 10) + " " + recorded.substr(11, 5) : recorded;
}
