// Start-up, the frame loop and shutdown of one run of the game.
#pragma once

#include "app/CommandLine.h"
#include "app/FrameTimes.h"
#include "app/ReplaySession.h"
#include "app/Settings.h"

class CApplication {
public:
    explicit CApplication(const CCommandLine& options);
    // The process's exit status: 0 normally and when the start dialog is left, 1 when the start
    // dialog or the kit can't start (no display), 2 for a data folder that isn't there or holds no
    // game data and for a replay, trace or frame-time file that can't be opened, 3 when a replay
    // drifted.
    // Checking a stage file: 0 when clean, 1 with problems, 2 when it can't be read.
    int Run();

private:
    enum class Choice { Start, Leave, NoDisplay };
    int CheckScript();
    bool PracticePointOnStage() const;
    void LoadSettings();
    void ChooseLanguage();
    Choice ChooseWindowMode();
    int StartKit();
    void StartWorld();
    void ChooseEffects();
    void StartSession();
    void KeepRun(const CFinishedGame& game);
    void RunLoop();
    bool InTheater() const;
    void RunTheater();
    bool RunOver(int framesDone) const;
    void ShutDown();

    const CCommandLine& options_;
    CSettings settings_;
    CReplaySession session_;
    CFrameTimes frameTimes_;
    CReplayRules rules_;
};
