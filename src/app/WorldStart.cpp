// Bringing a world back to its start. The tasks go first, as at any reset, so that no destructor
// sees fields of the start beside tasks of later; the first tasks are then made on the start's
// fields, and those are put back once more after them, with the random generator and the sound
// (a practice game starts its music and seeds the generator as it is made).
#include "app/WorldStart.h"

#include <algorithm>
#include <iterator>

#include "app/World.h"
#include "flow/PracticeGame.h"
#include "flow/Title.h"
#include "task/Maths.h"

CWorldStart::~CWorldStart() {
    kit::DeleteSoundState(soundState_);
}

// One list of the fields, read either way: into the kept copy and back into the world.
template <typename From, typename To> void CWorldStart::Carry(const From& from, To& to) {
    to.DebugView = from.DebugView;
    to.KeyF5Prev = from.KeyF5Prev;
    to.KeyF5Now = from.KeyF5Now;
    to.KeyF6Prev = from.KeyF6Prev;
    to.KeyF6Now = from.KeyF6Now;
    to.FpsView = from.FpsView;
    to.QuitFlag = from.QuitFlag;
    to.PauseFlag = from.PauseFlag;
    to.KeyPPrev = from.KeyPPrev;
    to.KeyPNow = from.KeyPNow;
    to.GameTime = from.GameTime;
    to.Score = from.Score;
    to.HiScore = from.HiScore;
    to.SavedHiScore = from.SavedHiScore;
    to.NewRecordFlag = from.NewRecordFlag;
    to.LockOnCount = from.LockOnCount;
    to.BgmNo = from.BgmNo;
    std::copy(std::begin(from.BgmVolume), std::end(from.BgmVolume), std::begin(to.BgmVolume));
    to.CameraPos = from.CameraPos;
    to.CameraTarget = from.CameraTarget;
    to.CameraFov = from.CameraFov;
    to.PlayerHitPos = from.PlayerHitPos;
    to.PlayerHitScrPos = from.PlayerHitScrPos;
    to.ScrollSpeed = from.ScrollSpeed;
    to.GameMenus = from.GameMenus;
    to.WaitingForKey = from.WaitingForKey;
    to.ContinuesAllowed = from.ContinuesAllowed;
    to.ContinuesTaken = from.ContinuesTaken;
    to.PointsSinceContinue = from.PointsSinceContinue;
    to.PracticePoint = from.PracticePoint;
    to.PracticeClock = from.PracticeClock;
    to.PracticeBest = from.PracticeBest;
    to.MakerLine = from.MakerLine;
    to.MakerAttack = from.MakerAttack;
}

void CWorldStart::MakeFirstTasks(int practice) {
    if (practice == 0 || !CPracticeGame::Start(practice)) {
        new CTitle();
    }
}

void CWorldStart::Keep(const CWorld& world, int practice) {
    Carry(world, fields_);
    practice_ = practice;
    randState_ = RandState();
    kit::DeleteSoundState(soundState_);
    soundState_ = kit::SaveSoundState();
}

void CWorldStart::BringBack(CWorld& world) const {
    world.ClearAllButGameSystem();
    world.pGameSystemList->Clear();
    PutBack(world);
    MakeFirstTasks(practice_);
    world.SetupCamera();
    kit::SetDrawTarget(kit::kBackBuffer);
    PutBack(world);
}

void CWorldStart::PutBack(CWorld& world) const {
    Carry(fields_, world);
    SeedRand(randState_);
    kit::RestoreSoundState(soundState_);
}
