// The table as rows of place, score, date, how far and continues; a game's replay is watched from
// the saved runs' folder, where the top ten keeps it.
#include "flow/ScoresScreen.h"

#include <filesystem>

#include "app/Language.h"
#include "app/ReplayWatch.h"
#include "app/SavedRuns.h"
#include "app/World.h"
#include "flow/MenuText.h"

namespace {

// Reads the table once, when the screen is made, and fills Rows and Menu.Entries in the same
// order, so the menu's cursor also picks the game to watch. Each move first takes over any problem
// left in the world's WatchProblem, then acts on the menu's keys. Watch either puts a reason in
// Note or requests the replay by its path.
constexpr int kNoteY = 488;

// The tabs part five cells, matching the five Columns and the five headings, so a new cell needs
// all three changed. A date shorter than 10 characters stays whole.
std::string Row(int place, const CTopTenRow& row) {
    return std::to_string(place) + "\t" + std::to_string(row.Score) + "\t" + row.Date.substr(0, 10) + "\t" +
           CTopTenRow::ReachedText(row.Reached) + "\t" + std::to_string(row.Continues);
}

} // namespace

// A table that can't be read is named once, and shows as no games.
CScoresScreen::CScoresScreen()
    : CMover(g_pWorld->pGameSystemList), Menu({}, Tr("UP/DOWN: MOVE    Z: WATCH    X: BACK")) {
    std::string problem;
    Rows = g_pWorld->TopTenFile.Read(&problem);
    if (!problem.empty()) {
        g_pWorld->SayOnce(problem);
    }
    for (size_t i = 0; i < Rows.size(); ++i) {
        Menu.Entries.push_back(Row(static_cast<int>(i) + 1, Rows[i]));
    }
    Menu.PanelLeft = 30;
    Menu.PanelTop = 40;
    Menu.PanelRight = 770;
    Menu.PanelBottom = 570;
    Menu.EntryX = 80;
    Menu.EntryY = 130;
    Menu.Spacing = 35;
    Menu.Columns = {{30, true}, {210, true}, {250, false}, {440, false}, {650, true}};
}

int CScoresScreen::Move() {
    if (!g_pWorld->WatchProblem.empty()) {
        Note = g_pWorld->WatchProblem;
        g_pWorld->WatchProblem.clear();
    }
    switch (Menu.Read()) {
    case CMenu::Action::Chosen:
        Watch();
        break;
    case CMenu::Action::Back:
        return 0;
    case CMenu::Action::Moved:
        Note.clear();
        break;
    default:
        break;
    }
    return 1;
}

void CScoresScreen::Watch() {
    // With no rows, the cursor would index past the end of Rows.
    if (Rows.empty()) {
        return;
    }
    const CTopTenRow& row = Rows[Menu.Cursor];
    const std::string folder = CSavedRuns::InUserFolder().Folder();
    std::error_code error;
    // Given an error code, the file test returns false instead of throwing, so a path that can't
    // be examined ends in the same note as a missing file.
    if (row.Replay.empty() || folder.empty() ||
        !std::filesystem::is_regular_file(folder + "/" + row.Replay, error)) {
        Note = Tr("NO REPLAY OF THIS GAME WAS KEPT");
        return;
    }
    Note.clear();
    Menu.HoldKeys();
    CReplayWatch::Request(folder + "/" + row.Replay);
}

void CScoresScreen::Draw() {
    Menu.Draw();
    CMenu::DrawCentred(Tr("SCORES"), 55);
    Menu.DrawHeadings({"", Tr("SCORE"), Tr("DATE"), Tr("HOW FAR"), Tr("CONT.")}, 95);
    if (Rows.empty()) {
        CMenu::DrawCentred(Tr("NO GAMES YET"), 250);
    }
    CMenu::DrawNote(Note, kNoteY);
}
