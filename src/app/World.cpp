// The world's life: construction of fonts, colours, letter images and lists, the key edges, the
// update and draw passes, the reset operations, the camera, the frame-time measurement and shutdown.
#include "app/World.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/FrameTimeMeter.h"
#include "flow/GameSystem.h"
#include "flow/PracticePoints.h"
#include "flow/Script.h"

CWorld* g_pWorld = nullptr;

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr int kDefaultHiScore = 100000;
const char* const kMenuFace = "ＭＳ ゴシック";
const char* const kLockOnWord = "LOCKON";
const char* const kTargetWord = "TARGET";
constexpr int kLetterHeight = 26;

bool Pressed(int prev, int now) {
    return prev == 0 && now == 1;
}

} // namespace

CWorld::CWorld() {
    std::fill(std::begin(hImgSpark), std::end(hImgSpark), -1);
    CreateFonts();
    CreateColors();
    CreateLetterImages();
    CreateLists();
    DebugView = g_DebugBuild == 1 ? 1 : 0;
    HiScoreFile = CHiScoreFile::InDataFolder();
    PracticeBestsFile = CPracticeBests::InDataFolder();
    TopTenFile = CTopTenFile::InDataFolder();
}

CWorld::~CWorld() {
    if (KeepRecords) {
        SaveHiScore();
    }
    delete pScript;
    pScript = nullptr;
    DeleteLists();
    DeleteAssets();
}

void CWorld::CreateFonts() {
    hFontLetter = kit::CreateFont(kMenuFace, 26, -1, kit::FontType::Edged);
    hFontHud = kit::CreateFont(kMenuFace, 25, -1, kit::FontType::AntiAliased);
    hFontScore = kit::CreateFont(kMenuFace, 35, -1, kit::FontType::AntiAliased);
    hFontEnding = kit::CreateFont(kMenuFace, 15, -1, kit::FontType::AntiAliased);
    hFontMenu = kit::CreateFont(kMenuFace, 30, -1, kit::FontType::AntiAliased);
}

void CWorld::CreateColors() {
    ColorWhite = kit::MakeColor(255, 255, 255);
    ColorBlack = kit::MakeColor(0, 0, 0);
    ColorGreen = kit::MakeColor(0, 255, 0);
    ColorHud = kit::MakeColor(0, 192, 127);
    ColorEndingText = kit::MakeColor(255, 255, 255);
    ColorLockOn = kit::MakeColor(0, 255, 0);
    ColorTarget1 = kit::MakeColor(255, 255, 255);
    ColorTarget2 = kit::MakeColor(255, 128, 0);
    ColorMenu = kit::MakeColor(255, 127, 0);
    ColorLetter = kit::MakeColor(0, 255, 0);
    ColorLetterEdge = kit::MakeColor(0, 240, 0);
    ColorPlayerEffect = kit::MakeColor(255, 127, 0);
    ColorScore = kit::MakeColor(255, 127, 0);
}

// One small image per letter; the whole rest of the word is drawn into each, and only its first
// letter fits.
void CWorld::CreateLetterImages() {
    for (int i = 0; i < 6; ++i) {
        const int lockOnWidth = kit::TextWidth(hFontLetter, std::string(1, kLockOnWord[i]));
        const int targetWidth = kit::TextWidth(hFontLetter, std::string(1, kTargetWord[i]));
        hLockOnLetter[i] = kit::MakeScreen(lockOnWidth, kLetterHeight, true);
        hTargetLetter[i] = kit::MakeScreen(targetWidth, kLetterHeight, true);
    }
    for (int i = 0; i < 6; ++i) {
        kit::SetDrawTarget(hLockOnLetter[i]);
        kit::ClearScreen();
        kit::DrawText(0, 0, kLockOnWord + i, ColorLetter, hFontLetter, ColorLetterEdge);
        kit::SetDrawTarget(hTargetLetter[i]);
        kit::ClearScreen();
        kit::DrawText(0, 0, kTargetWord + i, ColorLetter, hFontLetter, ColorLetterEdge);
    }
    CreateLetterStrip();
    kit::SetDrawTarget(kit::kBackBuffer);
}

// The twelve letters side by side, each as wide as its own picture and drawn as that was, with two
// clear pixels between them so that a smoothed sample at a letter's edge never reaches the next.
void CWorld::CreateLetterStrip() {
    constexpr int kGap = 2;
    int width = 0;
    int w = 0, h = 0;
    for (int i = 0; i < 6; ++i) {
        for (const int letter : {hLockOnLetter[i], hTargetLetter[i]}) {
            if (kit::ImageSize(letter, &w, &h) == 0) {
                width += w + kGap;
            }
        }
    }
    hLetterStrip = kit::MakeScreen(std::max(width, 1), kLetterHeight, true);
    kit::SetDrawTarget(hLetterStrip);
    kit::ClearScreen();
    int x = 0;
    for (int i = 0; i < 6; ++i) {
        const struct {
            int picture;
            char letter;
            int* cell;
        } pieces[] = {{hLockOnLetter[i], kLockOnWord[i], &hLockOnLetterCell[i]},
                      {hTargetLetter[i], kTargetWord[i], &hTargetLetterCell[i]}};
        for (const auto& piece : pieces) {
            if (kit::ImageSize(piece.picture, &w, &h) != 0) {
                continue;
            }
            kit::DrawText(x, 0, std::string(1, piece.letter), ColorLetter, hFontLetter, ColorLetterEdge);
            *piece.cell = kit::DeriveImage(hLetterStrip, x, 0, w, h);
            x += w + kGap;
        }
    }
}

std::array<CTaskList**, 21> CWorld::ListFields() {
    return {&pPlayerList,      &pPlayerEffectList,  &pPlayerCrashList, &pShieldCEOList,   &pSideWinder,
            &pSideWinderSmoke, &pSideWinderExplode, &pSystemListList,  &pLockOn,          &pLockOnSightList,
            &pShotList,        &pEnemyList,         &pEnemyEntryList,  &pEnemyBulletList, &pBreakEffectList,
            &pBackGroundList,  &pShotSparkList,     &pEndingStrList,   &pEndingPctList,   &pGameSystemList,
            &pScoreList};
}

std::array<CTaskList*, 21> CWorld::Lists() const {
    return {pPlayerList,      pPlayerEffectList,  pPlayerCrashList, pShieldCEOList,   pSideWinder,
            pSideWinderSmoke, pSideWinderExplode, pSystemListList,  pLockOn,          pLockOnSightList,
            pShotList,        pEnemyList,         pEnemyEntryList,  pEnemyBulletList, pBreakEffectList,
            pBackGroundList,  pShotSparkList,     pEndingStrList,   pEndingPctList,   pGameSystemList,
            pScoreList};
}

void CWorld::CreateLists() {
    for (CTaskList** field : ListFields()) {
        *field = new CTaskList;
    }
}

// Every task goes before any list does: a task's destructor may still look at another list.
void CWorld::DeleteLists() {
    for (CTaskList* list : Lists()) {
        list->Clear();
    }
    for (CTaskList** field : ListFields()) {
        delete *field;
        *field = nullptr;
    }
}

int CWorld::AllObjCount() const {
    int count = 0;
    for (const CTaskList* list : Lists()) {
        count += list->Count();
    }
    return count;
}

void CWorld::ClearAllButSystem() {
    ClearAllBut(pSystemListList, pGameSystemList);
}

void CWorld::ClearAllButGameSystem() {
    ClearAllBut(pGameSystemList, nullptr);
}

void CWorld::ClearAllButEndingStr() {
    ClearAllBut(pEndingStrList, nullptr);
}

// Called from inside a task's Move: the list of the calling task is always among the spared.
void CWorld::ClearAllBut(const CTaskList* spared, const CTaskList* alsoSpared) {
    delete pScript;
    pScript = nullptr;
    for (CTaskList* list : Lists()) {
        if (list != spared && list != alsoSpared) {
            list->Clear();
        }
    }
    Score = 0;
    PointsSinceContinue = 0;
    ContinuesTaken = 0;
    PracticePoint = 0;
    PracticeClock = 0;
    PracticeBest = 0;
    NewRecordFlag = 0;
}

// Once a continue is taken the last digit belongs to the count, so each credit's own points are
// summed apart and shown with that digit in place of their own.
void CWorld::AddScore(int points) {
    if (ContinuesTaken == 0) {
        Score += points;
    } else {
        PointsSinceContinue += points;
        Score = PointsSinceContinue - PointsSinceContinue % 10 + ContinuesTaken;
    }
    if (PracticePoint != 0) {
        PracticeBest = std::max(PracticeBest, Score);
    } else if (HiScore < Score) {
        HiScore = Score;
        NewRecordFlag = 1;
    }
}

int CWorld::ContinuesLeft() const {
    return PracticePoint != 0 ? 0 : std::max(0, ContinuesAllowed - ContinuesTaken);
}

// A record the last credit set stays the high score, but the score it was is gone: this credit
// makes a record of its own or none.
void CWorld::TakeContinue() {
    ContinuesTaken += 1;
    PointsSinceContinue = 0;
    Score = ContinuesTaken;
    NewRecordFlag = 0;
}

void CWorld::UpdateKeys() {
    KeyPPrev = KeyPNow;
    KeyPNow = kit::KeyDown(kit::Key::P) ? 1 : 0;
    KeyF5Prev = KeyF5Now;
    KeyF5Now = kit::KeyDown(kit::Key::F5) ? 1 : 0;
    if (Pressed(KeyF5Prev, KeyF5Now)) {
        FpsView = FpsView == 0 ? 1 : 0;
    }
    if (g_DebugBuild == 1) {
        UpdateDebugKeys();
    }
}

// Keypad 9/3 widen and narrow the view, 8/2 move the camera along the depth axis, F6 toggles
// the debug view.
void CWorld::UpdateDebugKeys() {
    if (kit::KeyDown(kit::Key::Keypad9)) {
        CameraFov += 0.1f;
    }
    if (kit::KeyDown(kit::Key::Keypad3)) {
        CameraFov -= 0.1f;
    }
    if (kit::KeyDown(kit::Key::Keypad8)) {
        CameraPos.z += 1.0f;
    }
    if (kit::KeyDown(kit::Key::Keypad2)) {
        CameraPos.z -= 1.0f;
    }
    KeyF6Prev = KeyF6Now;
    KeyF6Now = kit::KeyDown(kit::Key::F6) ? 1 : 0;
    if (Pressed(KeyF6Prev, KeyF6Now)) {
        DebugView = DebugView == 0 ? 1 : 0;
    }
}

void CWorld::UpdatePass() {
    if (g_DebugBuild == 1) {
        ApplyCamera();
    }
    if (PauseFlag == 0) {
        if (pScript != nullptr) {
            pScript->Step();
        }
        MoveLists();
        if (Pressed(KeyPPrev, KeyPNow) && pPlayer != nullptr && PauseFlag == 0) {
            new CGameSystem(CGameSystem::kModePause);
        }
        GameTime += OneFrameTime;
    }
    pGameSystemList->Move();
}

void CWorld::MoveLists() {
    for (CTaskList* list :
         {pBackGroundList,  pPlayerList,     pPlayerEffectList, pPlayerCrashList,   pShotList,
          pShotSparkList,   pEnemyEntryList, pEnemyList,        pLockOnSightList,   pLockOn,
          pEnemyBulletList, pSideWinder,     pSideWinderSmoke,  pSideWinderExplode, pBreakEffectList,
          pShieldCEOList,   pSystemListList, pEndingPctList,    pEndingStrList,     pScoreList}) {
        list->Move();
    }
}

void CWorld::DrawFigure(int hModel) const {
    if (Effects.Light()) {
        kit::DrawModelReduced(hModel);
    } else {
        kit::DrawModel(hModel);
    }
}

void CWorld::DrawLockOnLine(int x1, int y1, int x2, int y2) const {
    if (Effects.Light()) {
        kit::DrawLineReduced(x1, y1, x2, y2, ColorLockOn);
    } else {
        kit::DrawLine(x1, y1, x2, y2, ColorLockOn, 1);
    }
}

void CWorld::DrawLockOnRing(float x, float y, int r) const {
    const int cx = static_cast<int>(x), cy = static_cast<int>(y);
    if (Effects.Light()) {
        kit::DrawCircleReduced(cx, cy, r, ColorLockOn, false, 1);
    } else {
        kit::DrawCircle(cx, cy, r, ColorLockOn, false, 1);
    }
}

// Back to front; paused or not, so a frozen scene stays under the pause screen. Enemy bullets and
// lasers come after every effect and weapon, so that at the densest nothing hides what can hit her.
void CWorld::DrawPass(const CTaskList* leftOut) {
    for (CTaskList* list :
         {pBackGroundList,  pEnemyEntryList,  pEnemyList,       pBreakEffectList,   pPlayerEffectList,
          pPlayerList,      pPlayerCrashList, pSideWinderSmoke, pSideWinderExplode, pLockOn,
          pLockOnSightList, pSideWinder,      pShotList,        pShotSparkList,     pEnemyBulletList,
          pShieldCEOList,   pScoreList,       pSystemListList,  pEndingPctList,     pEndingStrList,
          pGameSystemList}) {
        if (list != leftOut) {
            list->Draw();
        }
    }
}

void CWorld::SetupCamera() {
    kit::EnableZBuffer(true);
    kit::EnableZWrite(true);
    CameraPos = {400.0f, 300.0f, 0.0f};
    CameraTarget = {400.0f, 300.0f, 10000.0f};
    ApplyCamera();
}

void CWorld::ApplyCamera() {
    kit::SetPerspective(CameraFov * kRadiansPerDegree);
    kit::SetCamera(CameraPos, CameraTarget, {0.0f, 1.0f, 0.0f});
}

// Counts the flips of one second; the flip right after the start stamp is not counted.
void CWorld::MeasureFrameTime() {
    kit::SetDrawTarget(kit::kBackBuffer);
    kit::SetKeepRunningInactive(true);
    const int flips = CFrameTimeMeter::CountFlips(kit::Flip, kit::NowMicros, &CalibStart);
    kit::SetKeepRunningInactive(false);
    OneFrameTime = CFrameTimeMeter::FrameTimeFor(flips);
}

void CWorld::GameEnded(GameEnd how) {
    if (PracticePoint != 0) {
        KeepPracticeBest();
        return;
    }
    if (KeepRecords && HiScore > SavedHiScore) {
        SaveHiScore();
    }
    if (OnGameEnded) {
        OnGameEnded({Score, CFinishedGame::DateNow(), how == GameEnd::Cleared ? "clear" : ReachedSoFar(),
                     ContinuesTaken});
    }
}

// The bosses' lines are the stage file's own: the script in play has let go of the lines it has
// already played.
std::string CWorld::ReachedSoFar() const {
    const int clock = pScript != nullptr ? pScript->TimeCounter : 0;
    int section = 1;
    // The clock stands still while a boss lives: a mid-boss is behind the game once the clock has
    // gone on past its line, the final boss is reached when it comes.
    for (const CPracticePoint& point : CPracticePoints::OfStageFile()) {
        if (point.What == CPracticePoint::Kind::FinalBoss && clock >= point.Time) {
            return "boss";
        }
        if (point.What == CPracticePoint::Kind::MidBoss && clock > point.Time) {
            ++section;
        }
    }
    return std::to_string(section);
}

// The file may hold more than this run's record (another copy of the game saved since): that stays.
// A save that fails when the file already holds this run's record loses nothing, so only a record
// is said. Where the record's place has changed since it was read (the data folder can no longer,
// or can again, be written), one line says where it is now.
bool CWorld::SaveHiScore() {
    std::string error;
    int held = HiScore;
    const std::string place = HiScoreFile.ActivePath();
    if (HiScoreFile.Raise(HiScore, &error, &held)) {
        SavedHiScore = held;
        if (place != hiScorePlace_) {
            SayOnce("the high score is kept in " + place + " from now on (it was in " + hiScorePlace_ + ")");
            hiScorePlace_ = place;
        }
        return true;
    }
    if (HiScore > SavedHiScore) {
        SayOnce("the high score was not saved: " + error + "; the file keeps the one it had");
    }
    return false;
}

std::set<std::string> CWorld::EnterTopTen(const CFinishedGame& game, const std::string& replay) {
    std::string problem, error;
    int place = 0;
    const CTopTenRow row = {game.Score, game.Date, game.Reached, game.Continues, replay};
    const bool saved = TopTenFile.Enter(row, &place, &problem, &error);
    if (!problem.empty()) {
        SayOnce(problem);
    }
    if (!saved) {
        std::fprintf(stderr, "zentrova: the top ten was not saved: %s\n", error.c_str());
    }
    std::set<std::string> named;
    for (const CTopTenRow& kept : TopTenFile.Read(&problem)) {
        if (!kept.Replay.empty()) {
            named.insert(kept.Replay);
        }
    }
    return named;
}

// A damaged file is named once a run; a best that could not be written is said each time.
void CWorld::KeepPracticeBest() {
    if (!KeepRecords) {
        return;
    }
    std::string problem, error;
    const bool kept = PracticeBestsFile.Keep(PracticeClock, Score, &problem, &error);
    if (!problem.empty()) {
        SayOnce(problem);
    }
    if (!kept) {
        std::fprintf(stderr, "zentrova: the practice best was not saved: %s\n", error.c_str());
    }
}

void CWorld::SayOnce(const std::string& line) {
    if (saidLines_.insert(line).second) {
        std::fprintf(stderr, "zentrova: %s\n", line.c_str());
    }
}

// A high score never starts below 100000; an empty file reads as 0 and so gives 100000 too.
void CWorld::LoadHiScore() {
    hiScorePlace_ = HiScoreFile.ActivePath();
    if (!HiScoreFile.Read(&SavedHiScore)) {
        SavedHiScore = kDefaultHiScore;
        HiScoreFile.Raise(SavedHiScore, nullptr, &SavedHiScore);
    }
    HiScore = std::max(SavedHiScore, kDefaultHiScore);
}
