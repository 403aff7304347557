// Mark kinds by the words replay files give them.
#include "app/ReplayMark.h"

#include <iterator>

namespace {

// Indexed by the value of EReplayMark in both directions, so the order here must follow the
// enum's: "life", at index 4, is read back as value 4.
const char* const kNames[] = {"play", "midboss", "boss", "rescue", "life", "continue"};

} // namespace

const char* ReplayMarkName(EReplayMark kind) {
    return kNames[static_cast<int>(kind)];
}

std::optional<EReplayMark> ReplayMarkFromName(const std::string& name) {
    for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i) {
        if (name == kNames[i]) {
            return static_cast<EReplayMark>(i);
        }
    }
    return std::nullopt;
}
