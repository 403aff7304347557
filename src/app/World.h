// The one world: every task list and its update and draw orders, the frame time, flags and keys,
// fonts, colours, asset handles, music, score and high score, the camera and the player's hit point.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "app/EffectsLook.h"
#include "app/FinishedGame.h"
#include "app/Globals.h"
#include "app/HiScoreFile.h"
#include "app/PracticeBests.h"
#include "app/TopTenFile.h"
#include "kit/kit.h"
#include "task/Task.h"

class CPlayer;
class CScript;

class CWorld {
public:
    CWorld();
    ~CWorld();
    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    void MeasureFrameTime();
    void LoadAssets();
    void LoadHiScore();
    // A game has ended (game over, or the ending): a new record goes to the file at once, so that
    // a crash, a kill or a power cut later cannot lose what the player saw, and the run is kept.
    // A practice game keeps its score as its point's best instead, when it is one.
    enum class GameEnd { Over, Cleared };
    void GameEnded(GameEnd how);
    // How far the game in play has got: the stage section its clock is in ("1" up to the first
    // mid-boss and its fight, "2" from there to the next, ...), or "boss" once the final boss has
    // come.
    std::string ReachedSoFar() const;
    void SetupCamera();
    void UpdateKeys();
    void UpdatePass();
    // `leftOut`, a list not drawn this time (benchmarks).
    void DrawPass(const CTaskList* leftOut = nullptr);
    // Her and her options, small figures of the play: the light look draws them from fewer
    // triangles, which at a hundred pixels tall look the same.
    void DrawFigure(int hModel) const;
    // A one-pixel ring or line of the lock-on. The light look draws the rings from pieces that may
    // stray half a pixel, about half as many, and both as GL lines rather than thin triangles: the
    // markers were most of the triangles of a boss fight.
    void DrawLockOnRing(float x, float y, int r) const;
    void DrawLockOnLine(int x1, int y1, int x2, int y2) const;
    void DrawDebugOverlay();
    int AllObjCount() const;

    void ClearAllButSystem();
    void ClearAllButGameSystem();
    void ClearAllButEndingStr();

    void PlayBgm(int index);
    void ResumeBgm();
    int FadeBgm(int mode); // mode 1: one frame of fade, -1 while fading, 0 when done

    int DebugView = 0;
    int BgmOn = 1;
    int CeoModelOn = 1;
    int SoundOn = 1;
    int KeyF5Prev = 0, KeyF5Now = 0;
    int KeyF6Prev = 0, KeyF6Now = 0;
    int FpsView = 0;
    int64_t CalibStart = 0;
    float OneFrameTime = 0.0168f;
    int QuitFlag = 0;
    int PauseFlag = 0;
    int KeyPPrev = 0, KeyPNow = 0;
    float GameTime = 0.0f;
    int hModelOru = -1, hModelCEO = -1;
    int hFontHud = -1;
    int hFontScore = -1;
    int hFontEnding = -1;
    int hFontMenu = -1;
    int Score = 0;
    int HiScore = 0;
    int SavedHiScore = 0;
    // 1 once this game's score has gone past the high score it started under; cleared with the score.
    // Only the game-over screen reads it, so it is not part of the trace or the world hash.
    int NewRecordFlag = 0;
    int hFontLetter = -1;
    int hLockOnLetter[6] = {-1, -1, -1, -1, -1, -1};
    int hTargetLetter[6] = {-1, -1, -1, -1, -1, -1};
    // The same letters as cells of one picture, which the light look draws: a marker's twelve
    // letters then go to the renderer as one batch instead of twelve.
    int hLetterStrip = -1;
    int hLockOnLetterCell[6] = {-1, -1, -1, -1, -1, -1};
    int hTargetLetterCell[6] = {-1, -1, -1, -1, -1, -1};

    kit::Color ColorWhite = 0;
    kit::Color ColorBlack = 0;
    kit::Color ColorGreen = 0;
    kit::Color ColorHud = 0;
    kit::Color ColorEndingText = 0;
    kit::Color ColorLockOn = 0;
    kit::Color ColorTarget1 = 0;
    kit::Color ColorTarget2 = 0;
    kit::Color ColorMenu = 0;
    kit::Color ColorLetter = 0;
    kit::Color ColorLetterEdge = 0;
    kit::Color ColorPlayerEffect = 0;
    kit::Color ColorScore = 0;

    // Images. Arrays hold consecutive cells of one grid, or pictures their users index.
    int hImgShot = -1;
    int hImgEnemyBullet01 = -1;
    int hImgEnemyBullet02 = -1;
    int hImgReflectBullet01 = -1;
    int hImgReflectBullet02 = -1;
    int hImgSideWinder[3] = {-1, -1, -1};
    int hImgSideWinderBurner[3] = {-1, -1, -1};
    int hImgExplode01[6] = {-1, -1, -1, -1, -1, -1};
    int hImgExplode02[5] = {-1, -1, -1, -1, -1};
    int hImgSideWinderEffect = -1;
    int hImgSpark[30];
    int hImgLaser = -1;
    int hImgReflectLaser = -1;
    int hImgLockOnSight01 = -1;
    int hImgLockOnSight02 = -1;
    int hImgOruFace[4] = {-1, -1, -1, -1};
    int hImgScoreBoard = -1;
    int hImgBlack = -1;
    int hImgWhite = -1;
    int hImgTitle01[3] = {-1, -1, -1}; // title01, title02, oru_title03: the title's splash by Scene
    int hImgOruPict[6] = {-1, -1, -1, -1, -1, -1};
    int hImgOruLoop = -1;
    int hImgCeo[4] = {-1, -1, -1, -1};
    int hImgOruHitLoop = -1;
    int hImgOruCrashLoop = -1;
    int hImgOruGameOver = -1;
    int hImgPause = -1;
    int hImgStageName01[2] = {-1, -1}; // stage_name01, stage_name02

    // Sound effects and music.
    int hSeDestroy[6] = {-1, -1, -1, -1, -1, -1};
    int hSeExplode01 = -1;
    int hSeExplode02 = -1;
    int hSeEnemyHit = -1;
    int hSeHomingLaser01 = -1;
    int hSeLockOn = -1;
    int hSeLockOnSight = -1;
    int hSeShot = -1;
    int hSeSideWinder = -1;
    int hSeReflect = -1;
    int hSeDecide = -1;
    int hSeMyShipHit = -1;
    int hBgm[5] = {-1, -1, -1, -1, -1};

    int LockOnCount = 0;
    int BgmNo = 0;
    float BgmVolume[5] = {50.0f, 50.0f, 50.0f, 50.0f, 50.0f};
    kit::Vec3 CameraPos = {400.0f, 300.0f, 0.0f};
    kit::Vec3 CameraTarget = {400.0f, 300.0f, 10000.0f};
    float CameraFov = 14.0f;
    CPlayer* pPlayer = nullptr;
    kit::Vec3 PlayerHitPos;
    kit::Vec3 PlayerHitScrPos;
    float ScrollSpeed = -25.0f;
    CScript* pScript = nullptr;
    // How the effects are drawn (never how they play); full until start-up has chosen.
    CEffectsLook Effects;
    // The stage line (0: none) and attack kind (-1: none) behind what is being made now, copied by
    // enemies and bullets for the trace (CMakerScope sets them); never read by play itself.
    int MakerLine = 0;
    int MakerAttack = -1;

    CTaskList* pPlayerList;
    CTaskList* pPlayerEffectList;
    CTaskList* pPlayerCrashList;
    CTaskList* pShieldCEOList;
    CTaskList* pSideWinder;
    CTaskList* pSideWinderSmoke;
    CTaskList* pSideWinderExplode;
    CTaskList* pSystemListList;
    CTaskList* pLockOn;
    CTaskList* pLockOnSightList;
    CTaskList* pShotList;
    CTaskList* pEnemyList;
    CTaskList* pEnemyEntryList;
    CTaskList* pEnemyBulletList;
    CTaskList* pBreakEffectList;
    CTaskList* pBackGroundList;
    CTaskList* pShotSparkList;
    CTaskList* pEndingStrList;
    CTaskList* pEndingPctList;
    CTaskList* pGameSystemList;
    CTaskList* pScoreList;

    // Where the high score is read and written; tests point it elsewhere before LoadAssets.
    CHiScoreFile HiScoreFile;
    // Where each practice point's best is kept, beside the high score.
    CPracticeBests PracticeBestsFile;
    // The ten best games, beside the high score.
    CTopTenFile TopTenFile;
    // Off while a replay is watched: its records are not the player's, and writing them could
    // lower the player's own.
    bool KeepRecords = true;
    // The player's own keys drive this run: its screens may watch a replay, delete one and change
    // the settings. False while a replay or the autopilot plays, whose screens change nothing
    // outside the game.
    bool LivePlay = false;
    // 1 while a screen waits for the player to press a keyboard key (OPTIONS, choosing a key): the
    // key pressed then goes into the recording, as the game keys do.
    int WaitingForKey = 0;
    // A replay a screen asked to watch once this pass is over (empty: none), and what came of the
    // last watch: empty when it played, else one line saying why it stopped.
    std::string WatchRequest;
    std::string WatchProblem;
    // Told of each game that ends, so the application can keep the run's replay and its place in
    // the top ten.
    std::function<void(const CFinishedGame& game)> OnGameEnded;

    // 1: the title's menu has the game's own screens between START and EXIT (PRACTICE, REPLAYS,
    // SCORES, OPTIONS); 0: START and EXIT alone, as the runs recorded before them had it.
    int GameMenus = 0;
    // Continues: how many a game allows (the settings, or the replay being played, say) and how
    // many this game has taken. After a continue the score's last digit is the number taken.
    int ContinuesAllowed = 0;
    int ContinuesTaken = 0;
    int PointsSinceContinue = 0; // the score of this credit, whose last digit the count replaces
    // A practice game starts at the stage's PracticePoint-th practice point (0: a whole game), whose
    // clock is PracticeClock. It keeps its own best for that point and leaves the high score alone.
    int PracticePoint = 0;
    int PracticeClock = 0;
    int PracticeBest = 0; // the point's best so far, raised as the score passes it

    // Every score rule adds through here: the high score (or a practice's best) follows the score.
    void AddScore(int points);
    // Continues the game still has: none in practice, which ends at its game over.
    int ContinuesLeft() const;
    // A continue taken: the score starts again from the count of continues taken.
    void TakeContinue();

    // "zentrova: <line>" on stderr the first time this run; a warning that every new game would
    // repeat is said once.
    void SayOnce(const std::string& line);
    // The high score goes to its file when it is above the one there, which is never lowered;
    // false, said once, when that fails (a full disk, nowhere writable), and the file keeps the
    // score it had.
    bool SaveHiScore();
    // The game goes into the top ten when it makes it, naming `replay` as its replay's file (none:
    // empty). A damaged table is said once, a failed save each time. The replays the table names
    // afterwards, for the saved runs to keep.
    std::set<std::string> EnterTopTen(const CFinishedGame& game, const std::string& replay);

private:
    void KeepPracticeBest();
    void CreateFonts();
    void CreateColors();
    void CreateLetterImages();
    void CreateLetterStrip();
    // The 21 list fields, in declaration order.
    std::array<CTaskList**, 21> ListFields();
    std::array<CTaskList*, 21> Lists() const;
    void CreateLists();
    void DeleteLists();
    void DeleteAssets();
    void ClearAllBut(const CTaskList* spared, const CTaskList* alsoSpared);
    void ApplyCamera();
    void UpdateDebugKeys();
    void MoveLists();
    void LoadImages();
    void LoadSounds();
    void LoadMusic();
    void DrawDebugCounts();
    void DrawViewCircle();

    std::set<std::string> saidLines_;
    std::string hiScorePlace_; // where the high score was read from
};

extern CWorld* g_pWorld;
