// The practice points as rows of clock, what comes and best score; the fade into the chosen one.
#include "flow/PracticeScreen.h"

#include <map>
#include <string>

#include "app/Language.h"
#include "app/World.h"
#include "flow/MenuText.h"
#include "flow/PracticeGame.h"

namespace {

constexpr float kOpaque = 255.0f;
constexpr int kTicksPerSecond = 10; // the stage clock ticks every 0.1 s

std::string Row(const CPracticePoint& point, const std::map<int, int>& bests) {
    const auto best = bests.find(point.Clock);
    return CMenuText::Minutes(point.Clock / kTicksPerSecond) + "\t" + point.Name() + "\t" +
           (best == bests.end() ? std::string("-") : std::to_string(best->second));
}

} // namespace

// A bests file that can't be read is named once, and every point shows no best.
CPracticeScreen::CPracticeScreen()
    : CMover(g_pWorld->pGameSystemList), Points(CPracticePoints::OfStageFile()),
      Menu({}, Tr("UP/DOWN: MOVE    Z: START    X: BACK")) {
    std::string problem;
    const std::map<int, int> bests = g_pWorld->PracticeBestsFile.Read(&problem);
    if (!problem.empty()) {
        g_pWorld->SayOnce(problem);
    }
    for (const CPracticePoint& point : Points) {
        Menu.Entries.push_back(Row(point, bests));
    }
    Menu.PanelLeft = 100;
    Menu.PanelTop = 60;
    Menu.PanelRight = 700;
    Menu.PanelBottom = 540;
    Menu.EntryX = 160;
    Menu.EntryY = 160;
    Menu.Spacing = 44;
    Menu.Visible = 7;
    Menu.Columns = {{0, false}, {110, false}, {480, true}};
}

int CPracticeScreen::Move() {
    if (Decided == 1) {
        return RunFadeOut();
    }
    switch (Menu.Read()) {
    case CMenu::Action::Chosen:
        Decided = 1;
        break;
    case CMenu::Action::Back:
        return 0;
    default:
        break;
    }
    return 1;
}

// About one second to black, as START has; then the title and everything under it make way.
int CPracticeScreen::RunFadeOut() {
    FadeAlpha += kOpaque * g_pWorld->OneFrameTime;
    if (FadeAlpha < kOpaque) {
        return 1;
    }
    FadeAlpha = kOpaque;
    g_pWorld->ClearAllButGameSystem();
    CPracticeGame::Start(Menu.Cursor + 1);
    return 0;
}

void CPracticeScreen::Draw() {
    Menu.Draw();
    CMenu::DrawCentred(Tr("PRACTICE"), 80);
    Menu.DrawHeadings({Tr("TIME"), Tr("WHAT COMES"), Tr("BEST")}, 120);
    if (Decided == 1) {
        kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(FadeAlpha));
        kit::DrawImage(0, 0, g_pWorld->hImgBlack, false);
        kit::SetBlend(kit::BlendMode::None, 0);
    }
}
