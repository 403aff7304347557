// The background music: switching tracks, resuming after a pause, and the two-second fade.
#include "app/World.h"

namespace {

constexpr int kLastTrack = 4;             // the game-over music, the one track played once
constexpr float kFullTrackVolume = 50.0f; // percent
constexpr float kFadePerSecond = 25.0f;   // percentage points: a full fade lasts two seconds

int KitVolume(float percent) {
    return static_cast<int>(percent * 255.0f / 100.0f);
}

} // namespace

void CWorld::PlayBgm(int index) {
    if (BgmOn != 1) {
        return;
    }
    if (kit::SoundPlaying(hBgm[BgmNo]) == 1) {
        kit::StopSound(hBgm[BgmNo]);
    }
    // Past the last track means the last track; below the first cannot index anything.
    index = index > kLastTrack ? kLastTrack : (index < 0 ? 0 : index);
    BgmNo = index;
    BgmVolume[index] = kFullTrackVolume;
    kit::SetSoundVolume(hBgm[index], KitVolume(kFullTrackVolume));
    const kit::PlayType type = index == kLastTrack ? kit::PlayType::Once : kit::PlayType::Loop;
    kit::PlaySound(hBgm[index], type, true);
}

void CWorld::ResumeBgm() {
    if (BgmOn != 1) {
        return;
    }
    kit::PlaySound(hBgm[BgmNo], kit::PlayType::Loop, false);
}

int CWorld::FadeBgm(int mode) {
    if (mode != 1) {
        kit::StopSound(hBgm[BgmNo]);
        return 0;
    }
    BgmVolume[BgmNo] -= OneFrameTime * kFadePerSecond;
    kit::SetSoundVolume(hBgm[BgmNo], KitVolume(BgmVolume[BgmNo]));
    if (BgmVolume[BgmNo] < 0.0f) {
        BgmVolume[BgmNo] = 0.0f;
        kit::StopSound(hBgm[BgmNo]);
        return 0;
    }
    return -1;
}
