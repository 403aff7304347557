// The moments a replay marks for whoever watches it: the start of play, each mid-boss, the final
// boss, the rescue, every life lost and every continue.
#pragma once

#include <optional>
#include <string>

enum class EReplayMark { Play, MidBoss, Boss, Rescue, LifeLost, Continue };

struct CReplayMark {
    int Frame = 0; // the frame the moment happened on
    EReplayMark Kind = EReplayMark::Play;
};

// The word a replay file uses: "play", "midboss", "boss", "rescue", "life", "continue".
const char* ReplayMarkName(EReplayMark kind);
std::optional<EReplayMark> ReplayMarkFromName(const std::string& name);
