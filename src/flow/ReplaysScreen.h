// The REPLAYS screen over the title: every saved replay, newest first, with its date, score, how
// far its game got and how long it plays; one that can't be played says why. Z watches one and
// comes back here, C deletes one once Z says yes to the question, X goes back.
#pragma once

#include <string>
#include <vector>

#include "app/SavedRuns.h"
#include "flow/Menu.h"
#include "task/Task.h"

class CReplaysScreen : public CMover {
public:
    CReplaysScreen();
    int Move() override;
    void Draw() override;

    std::vector<CSavedRun> Runs;
    CMenu Menu;
    int Asking = 0;   // 1: "DELETE?" waits for Z (yes) or X (no)
    CMenu Question;   // the question's keys
    std::string Note; // one line under the list: why a replay can't be played, what a delete or a watch met

private:
    void ReadList();
    void MoveList();
    void MoveQuestion();
    void ShowWhy();
    void DrawQuestion() const;
};
