// A world's start, kept so the world can be brought back to it in place: every task gone, the
// title (or the practice game a practice run starts in) made again, and every flag, key edge,
// score, continue and practice count, camera value, music number, the random generator and the
// kit's sound as they stood before the first frame. Nothing is loaded again.
#pragma once

#include "kit/kit.h"

class CWorld;

class CWorldStart {
public:
    CWorldStart() = default;
    ~CWorldStart();
    CWorldStart(const CWorldStart&) = delete;
    CWorldStart& operator=(const CWorldStart&) = delete;

    // What start-up makes before the first frame: the title, or the game at the stage's practice
    // point `practice` for a practice run (0: none).
    static void MakeFirstTasks(int practice);
    // Keeps what `world` holds now, before its first frame: start-up has loaded it and made its
    // first tasks, those of `practice`.
    void Keep(const CWorld& world, int practice = 0);
    // `world` as it was kept; its next frame is its first again.
    void BringBack(CWorld& world) const;

private:
    // What a frame can change in the world itself, named as in the world.
    struct Fields {
        int DebugView = 0;
        int KeyF5Prev = 0, KeyF5Now = 0;
        int KeyF6Prev = 0, KeyF6Now = 0;
        int FpsView = 0;
        int QuitFlag = 0;
        int PauseFlag = 0;
        int KeyPPrev = 0, KeyPNow = 0;
        float GameTime = 0.0f;
        int Score = 0;
        int HiScore = 0;
        int SavedHiScore = 0;
        int NewRecordFlag = 0;
        int LockOnCount = 0;
        int BgmNo = 0;
        float BgmVolume[5] = {};
        kit::Vec3 CameraPos;
        kit::Vec3 CameraTarget;
        float CameraFov = 0.0f;
        kit::Vec3 PlayerHitPos;
        kit::Vec3 PlayerHitScrPos;
        float ScrollSpeed = 0.0f;
        int GameMenus = 0;
        int WaitingForKey = 0;
        int ContinuesAllowed = 0;
        int ContinuesTaken = 0;
        int PointsSinceContinue = 0;
        int PracticePoint = 0;
        int PracticeClock = 0;
        int PracticeBest = 0;
        int MakerLine = 0;
        int MakerAttack = 0;
    };
    template <typename From, typename To> static void Carry(const From& from, To& to);
    void PutBack(CWorld& world) const;

    Fields fields_;
    int practice_ = 0;
    unsigned int randState_ = 0;
    int soundState_ = -1;
};
