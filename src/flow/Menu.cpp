// The shared menu: key edges, the wrapping cursor, and the panel, entries and help line it draws.
#include "flow/Menu.h"

#include <utility>

#include "app/World.h"

namespace {

constexpr int kPanelOpacity = 204; // about 80 %
constexpr int kCursorBeforeText = 20;
constexpr int kCursorBelowTop = 13; // the icon's centre sits on the text's middle

bool Pressed(int prev, int now) {
    return prev == 0 && now == 1;
}

void Shift(int& prev, int& now, kit::Key key) {
    prev = now;
    now = kit::KeyDown(key) ? 1 : 0;
}

void PlaySe(int sound) {
    if (g_pWorld->SoundOn == 1) {
        kit::PlaySound(sound, kit::PlayType::Once, true);
    }
}

} // namespace

CMenu::CMenu(std::vector<std::string> entries, std::string help)
    : Entries(std::move(entries)), Help(std::move(help)) {}

// A move and a choice on the same frame both count: the choice is of the entry moved to.
CMenu::Action CMenu::Read() {
    ReadKeys();
    const int before = Cursor;
    if (Pressed(KeyUpPrev, KeyUpNow)) {
        MoveCursor(-1);
    } else if (Pressed(KeyDownPrev, KeyDownNow)) {
        MoveCursor(1);
    }
    if (Pressed(KeyZPrev, KeyZNow)) {
        PlaySe(g_pWorld->hSeDecide);
        return Action::Chosen;
    }
    if (Pressed(KeyXPrev, KeyXNow)) {
        return Action::Back;
    }
    return Cursor != before ? Action::Moved : Action::None;
}

void CMenu::ReadKeys() {
    Shift(KeyUpPrev, KeyUpNow, kit::Key::Up);
    Shift(KeyDownPrev, KeyDownNow, kit::Key::Down);
    Shift(KeyZPrev, KeyZNow, kit::Key::Z);
    Shift(KeyXPrev, KeyXNow, kit::Key::X);
}

void CMenu::MoveCursor(int step) {
    const int count = static_cast<int>(Entries.size());
    if (count < 2) {
        return;
    }
    Cursor = ((Cursor + step) % count + count) % count;
    PlaySe(g_pWorld->hSeReflect);
}

void CMenu::Draw() const {
    DrawDim(DimAlpha);
    DrawPanel(PanelLeft, PanelTop, PanelRight, PanelBottom);
    DrawEntries();
    DrawHelp(Help, PanelBottom - 40);
}

void CMenu::DrawEntries() const {
    const CWorld& world = *g_pWorld;
    for (size_t i = 0; i < Entries.size(); ++i) {
        kit::DrawText(EntryX, EntryY + Spacing * static_cast<int>(i), Entries[i], world.ColorMenu,
                      world.hFontMenu);
    }
    if (!Entries.empty()) {
        kit::DrawImageRotated(EntryX - kCursorBeforeText, EntryY + kCursorBelowTop + Spacing * Cursor, 1.0,
                              0.0, world.hImgOruLoop, true);
    }
}

void CMenu::DrawDim(float alpha) {
    kit::SetBlend(kit::BlendMode::Alpha, static_cast<int>(alpha));
    kit::DrawImage(0, 0, g_pWorld->hImgBlack, false);
    kit::SetBlend(kit::BlendMode::None, 0);
}

void CMenu::DrawPanel(int left, int top, int right, int bottom) {
    kit::SetBlend(kit::BlendMode::Alpha, kPanelOpacity);
    kit::DrawBox(left, top, right, bottom, kit::MakeColor(0x0B, 0x16, 0x24), true);
    kit::SetBlend(kit::BlendMode::None, 0);
}

void CMenu::DrawHelp(const std::string& help, int y) {
    if (help.empty()) {
        return;
    }
    const CWorld& world = *g_pWorld;
    const int width = kit::TextWidth(world.hFontHud, help);
    kit::DrawText((800 - width) / 2, y, help, world.ColorHud, world.hFontHud);
}

void CMenu::DrawCentred(const std::string& text, int y) {
    const CWorld& world = *g_pWorld;
    const int width = kit::TextWidth(world.hFontMenu, text);
    kit::DrawText((800 - width) / 2, y, text, world.ColorMenu, world.hFontMenu);
}
