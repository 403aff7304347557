// A world with the heroine in it: she is created as the opening's end creates her, and can be
// flown through her one-second entry before a test takes the keys.
#pragma once

#include "GameFixture.h"
#include "player/Player.h"

class PlayerFixture : public GameFixture {
protected:
    CPlayer& Spawn() {
        player_ = new CPlayer();
        return *player_;
    }

    // The entry flies her in on her own; afterwards she reads the keys.
    CPlayer& SpawnAfterEntry() {
        Spawn();
        ReleaseAll();
        while (player_->fEntryTime < 1.0f) {
            Frame();
        }
        return *player_;
    }

    // Frames until `done` holds, at most `limit`; the number of frames run.
    template <typename Condition> int FramesUntil(Condition done, int limit) {
        int frames = 0;
        while (!done() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    CPlayer* player_ = nullptr;
};
