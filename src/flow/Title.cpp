// The title's splash schedule, menu and fade-out.
#include "flow/Title.h"

#include <algorithm>

#include "app/Language.h"
#include "app/World.h"
#include "effect/BackGround.h"
#include "flow/OptionsScreen.h"
#include "flow/PracticeScreen.h"
#include "flow/ReplaysScreen.h"
#include "flow/ScoresScreen.h"
#include "scene/Opening.h"

namespace {

const char* const kPressZ = TR_MARK("Press Z Key");
constexpr float kOpaque = 255.0f;
constexpr float kMenuTime = 20.0f; // the splash is over; "Press Z Key" and the menu follow
constexpr float kBlinkPeriod = 0.5f;
constexpr int kEntryX = 100;      // the left edge of the entries' text, as START and EXIT always had
constexpr int kFirstEntryY = 265; // six entries in the calm band of the last splash picture
constexpr int kEntrySpacing = 50;
constexpr int kHelpY = 570;

void DrawBlended(int image, float alpha) {
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(alpha));
    kit::DrawImage(0, 0, image, false);
    kit::SetBlend(kit::BlendMode::None, 0);
}

} // namespace

CTitle::CTitle()
    : CMover(g_pWorld->pSystemListList), Menu({TR_MARK("START"), TR_MARK("PRACTICE"), TR_MARK("REPLAYS"),
                                               TR_MARK("SCORES"), TR_MARK("OPTIONS"), TR_MARK("EXIT")},
                                              TR_MARK("UP/DOWN: MOVE    Z: CHOOSE    ESC: QUIT")) {
    g_pWorld->ClearAllButSystem();
    Menu.EntryX = kEntryX;
    Menu.EntryY = kFirstEntryY;
    Menu.Spacing = kEntrySpacing;
}

int CTitle::Move() {
    ReadKeys();
    if (Timer <= kMenuTime) {
        RunSplash();
    } else if (Decided == 1) {
        if (RunFadeOut() == 0) {
            return 0;
        }
    } else if (MenuShown == 0) {
        RunPressZ();
    } else if (g_pWorld->GameMenus == 1) {
        RunGameMenus();
    } else {
        RunMenu();
    }
    Timer += g_pWorld->OneFrameTime;
    return 1;
}

void CTitle::ReadKeys() {
    KeyZPrev = KeyZNow;
    KeyZNow = kit::KeyDown(kit::Key::Z) ? 1 : 0;
    KeyUp = kit::KeyDown(kit::Key::Up) ? 1 : 0;
    KeyDown = kit::KeyDown(kit::Key::Down) ? 1 : 0;
}

bool CTitle::ZPressed() const {
    return KeyZPrev == 0 && KeyZNow == 1;
}

// Each picture fades in out of white, holds five seconds and goes white again; Z skips to the end
// of the next picture's fade-in.
void CTitle::RunSplash() {
    const float t = Timer;
    if (t < 2.0f) {
        ZPressed() ? SkipTo(0, 2.0f) : FadeFromWhite();
    } else if (t < 7.0f) {
        if (ZPressed()) {
            SkipTo(1, 11.0f);
        }
    } else if (t < 9.0f) {
        ZPressed() ? SkipTo(1, 11.0f) : FadeToWhite(1);
    } else if (t < 11.0f) {
        ZPressed() ? SkipTo(1, 11.0f) : FadeFromWhite();
    } else if (t < 16.0f) {
        if (ZPressed()) {
            SkipTo(2, kMenuTime);
        }
    } else if (t < 18.0f) {
        ZPressed() ? SkipTo(2, kMenuTime) : FadeToWhite(2);
    } else if (t < kMenuTime) {
        ZPressed() ? SkipTo(2, kMenuTime) : FadeFromWhite();
    }
}

void CTitle::FadeFromWhite() {
    Alpha = std::max(0.0f, Alpha - kOpaque * g_pWorld->OneFrameTime);
}

// Once all white, the next picture waits behind it.
void CTitle::FadeToWhite(int nextScene) {
    Alpha += kOpaque * g_pWorld->OneFrameTime;
    if (Alpha > kOpaque) {
        Alpha = kOpaque;
        Scene = nextScene;
    }
}

void CTitle::SkipTo(int scene, float time) {
    Scene = scene;
    Timer = time;
    Alpha = 0.0f;
}

// About one second to black, then the choice takes effect.
int CTitle::RunFadeOut() {
    if (FadeAlpha < kOpaque) {
        FadeAlpha += kOpaque * g_pWorld->OneFrameTime;
        return 1;
    }
    FadeAlpha = kOpaque;
    if (Cursor == 0) {
        new COpening();
        new CBackGround();
    } else {
        g_pWorld->QuitFlag = 1;
    }
    return 0;
}

void CTitle::RunPressZ() {
    if (ZPressed()) {
        PlaySe(g_pWorld->hSeReflect);
        MenuShown = 1;
    }
    BlinkTimer += g_pWorld->OneFrameTime;
    if (BlinkTimer > kBlinkPeriod) {
        ++BlinkCount;
        BlinkTimer = 0.0f;
    }
}

// Up and Down act while held; with two items a held key moves the cursor once.
void CTitle::RunMenu() {
    const int previous = Cursor;
    if (KeyUp == 1) {
        Cursor = std::max(0, Cursor - 1);
    } else if (KeyDown == 1) {
        Cursor = std::min(1, Cursor + 1);
    }
    if (Cursor != previous) {
        PlaySe(g_pWorld->hSeReflect);
    }
    if (ZPressed()) {
        PlaySe(g_pWorld->hSeDecide);
        Decided = 1;
    }
}

// The keys act on their press, and the cursor wraps. While a screen of the title is open it has
// the keys; coming back, a key still down from it must be let go first.
void CTitle::RunGameMenus() {
    if (g_pWorld->pGameSystemList->Count() > 0) {
        Menu.HoldKeys();
        return;
    }
    if (Menu.Read() == CMenu::Action::Chosen) {
        if (Menu.Cursor == kStart || Menu.Cursor == kExit) {
            Decided = 1;
        } else {
            OpenScreen(Menu.Cursor);
        }
    }
    Cursor = Menu.Cursor;
}

void CTitle::OpenScreen(int entry) {
    switch (entry) {
    case kPractice:
        new CPracticeScreen();
        break;
    case kReplays:
        new CReplaysScreen();
        break;
    case kScores:
        new CScoresScreen();
        break;
    case kOptions:
        new COptionsScreen();
        break;
    default:
        break;
    }
}

void CTitle::PlaySe(int sound) const {
    if (g_pWorld->SoundOn == 1) {
        kit::PlaySound(sound, kit::PlayType::Once, true);
    }
}

void CTitle::Draw() {
    CWorld& world = *g_pWorld;
    kit::DrawImage(0, 0, world.hImgTitle01[Scene], false);
    if (Timer > kMenuTime) {
        if (MenuShown == 0) {
            if (BlinkCount % 2 == 0) {
                const char* pressZ = Tr(kPressZ);
                const int x = static_cast<int>((800 - kit::TextWidth(world.hFontMenu, pressZ)) * 0.5);
                kit::DrawText(x, 330, pressZ, world.ColorMenu, world.hFontMenu);
            }
        } else {
            DrawMenu();
        }
        if (Decided == 1) {
            DrawBlended(world.hImgBlack, FadeAlpha);
        }
    }
    DrawBlended(world.hImgWhite, Alpha);
}

void CTitle::DrawMenu() const {
    const CWorld& world = *g_pWorld;
    if (world.GameMenus == 0) {
        kit::DrawImageRotated(80, 413 + 60 * Cursor, 1.0, 0.0, world.hImgOruLoop, true);
        kit::DrawText(100, 400, Tr("START"), world.ColorMenu, world.hFontMenu);
        kit::DrawText(100, 460, Tr("EXIT"), world.ColorMenu, world.hFontMenu);
        return;
    }
    // A screen open over the title has the picture under it, not the menu's words.
    if (world.pGameSystemList->Count() > 0) {
        return;
    }
    // In the language shown now, which OPTIONS may have changed since the title came.
    CMenu shown = Menu;
    for (std::string& entry : shown.Entries) {
        entry = Tr(entry.c_str());
    }
    shown.DrawEntries();
    if (Decided == 0) {
        CMenu::DrawHelp(Tr(Menu.Help.c_str()), kHelpY);
    }
}
