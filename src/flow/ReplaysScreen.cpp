// The saved runs as rows of date, score, how far and length; watching goes through the replay
// watch, deleting through the saved runs, after a question of its own.
#include "flow/ReplaysScreen.h"

#include "app/Language.h"
#include "app/ReplayWatch.h"
#include "app/World.h"
#include "flow/MenuText.h"

namespace {

constexpr int kNoteY = 468;

std::string Row(const CSavedRun& run) {
    const std::string date = CMenuText::Date(run.Ended);
    if (!run.Problem.empty()) {
        return date + "\t\t" + Tr("CAN'T BE PLAYED");
    }
    return date + "\t" + (run.Score ? std::to_string(*run.Score) : std::string("-")) + "\t" +
           (run.Reached.empty() ? std::string("-") : CTopTenRow::ReachedText(run.Reached)) + "\t" +
           CMenuText::Minutes(run.Seconds);
}

} // namespace

CReplaysScreen::CReplaysScreen()
    : CMover(g_pWorld->pGameSystemList), Menu({}, Tr("UP/DOWN: MOVE    Z: WATCH    C: DELETE    X: BACK")),
      Question({}, Tr("Z: DELETE IT    X: KEEP IT")) {
    Menu.PanelLeft = 30;
    Menu.PanelTop = 40;
    Menu.PanelRight = 770;
    Menu.PanelBottom = 570;
    Menu.EntryX = 80;
    Menu.EntryY = 130;
    Menu.Spacing = 40;
    Menu.Visible = 8;
    Menu.Columns = {{0, false}, {400, true}, {430, false}, {660, true}};
    ReadList();
}

// The list is read afresh after every change, and the cursor stays where it was as far as it can.
void CReplaysScreen::ReadList() {
    Runs = CSavedRuns::InUserFolder().List();
    Menu.Entries.clear();
    for (const CSavedRun& run : Runs) {
        Menu.Entries.push_back(Row(run));
    }
    Menu.Select(Menu.Cursor);
    ShowWhy();
}

void CReplaysScreen::ShowWhy() {
    Note = Runs.empty() ? std::string() : Runs[Menu.Cursor].Problem;
}

int CReplaysScreen::Move() {
    if (!g_pWorld->WatchProblem.empty()) {
        Note = g_pWorld->WatchProblem;
        g_pWorld->WatchProblem.clear();
    }
    if (Asking == 1) {
        MoveQuestion();
        return 1;
    }
    switch (Menu.Read()) {
    case CMenu::Action::Back:
        return 0;
    case CMenu::Action::Moved:
        ShowWhy();
        break;
    case CMenu::Action::Chosen:
        if (!Runs.empty() && Runs[Menu.Cursor].Problem.empty()) {
            Menu.HoldKeys();
            CReplayWatch::Request(Runs[Menu.Cursor].Path);
        }
        break;
    case CMenu::Action::Extra:
        if (!Runs.empty()) {
            Asking = 1;
            Question.HoldKeys();
        }
        break;
    default:
        break;
    }
    return 1;
}

// Only the player's own game deletes: a replay or the autopilot showing this screen leaves the
// folder as it is.
void CReplaysScreen::MoveQuestion() {
    const CMenu::Action action = Question.Read();
    if (action != CMenu::Action::Chosen && action != CMenu::Action::Back) {
        return;
    }
    Asking = 0;
    Menu.HoldKeys();
    if (action == CMenu::Action::Back || !g_pWorld->LivePlay) {
        return;
    }
    std::string error;
    if (!CSavedRuns::InUserFolder().Remove(Runs[Menu.Cursor].Name, &error)) {
        g_pWorld->SayOnce(error);
        ReadList();
        Note = error;
        return;
    }
    ReadList();
}

void CReplaysScreen::Draw() {
    Menu.Draw();
    CMenu::DrawCentred(Tr("REPLAYS"), 55);
    Menu.DrawHeadings({Tr("DATE"), Tr("SCORE"), Tr("HOW FAR"), Tr("LENGTH")}, 95);
    if (Runs.empty()) {
        CMenu::DrawCentred(Tr("NO REPLAYS YET"), 250);
    }
    CMenu::DrawNote(Note, kNoteY);
    if (Asking == 1) {
        DrawQuestion();
    }
}

void CReplaysScreen::DrawQuestion() const {
    CMenu::DrawQuestion(Tr("DELETE THIS REPLAY?"), Runs[Menu.Cursor].Name, Question.Help);
}
