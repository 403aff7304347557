// Start-up, the frame loop and shutdown of one run of the game.
#pragma once

#include "app/CommandLine.h"

class CApplication {
public:
    explicit CApplication(const CCommandLine& options);
    // The process's exit status: 0 normally and when the start dialog is left, -1 when the kit
    // can't start.
    int Run();

private:
    bool ChooseWindowMode();
    int StartKit();
    void StartWorld();
    void RunLoop();
    void ShutDown();

    const CCommandLine& options_;
};
