// The shared menu: key edges, the wrapping cursor, the window of a long list, and the panel,
// entries and help line it draws.
#include "flow/Menu.h"

#include <algorithm>
#include <utility>

#include "app/World.h"

namespace {

constexpr int kPanelOpacity = 204; // about 80 %
constexpr int kCursorBeforeText = 20;
constexpr int kCursorBelowTop = 13; // the icon's centre sits on the text's middle
// Leaves 40 pixels free on each side of a line centred in a width of 800.
constexpr int kNoteWidth = 720;
constexpr float kQuestionDim = 160.0f; // the screen under a question stays in sight, darker
// Left and right lie evenly around x = 400, where the texts in the box are centred; move one side
// and the other has to follow.
constexpr int kQuestionLeft = 120, kQuestionTop = 200, kQuestionRight = 680, kQuestionBottom = 390;
constexpr int kScrollMarkInset = 40; // the marks of a list that goes on, inside the panel's right edge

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

// Cursor and Top start at 0. Entries is public, so code that replaces or shortens it later should
// call Select, which brings both back into range.
CMenu::CMenu(std::vector<std::string> entries, std::string help)
    : Entries(std::move(entries)), Help(std::move(help)) {}

// A move and a choice on the same frame both count: the choice is of the entry moved to.
CMenu::Action CMenu::Read() {
    ReadKeys();
    // Kept so that Moved is reported only for a real change: with fewer than two entries Up and
    // Down leave the cursor alone, and the checks for Left, Right and C still run.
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
    if (Cursor != before) {
        return Action::Moved;
    }
    if (Pressed(KeyLeftPrev, KeyLeftNow)) {
        return Action::Left;
    }
    if (Pressed(KeyRightPrev, KeyRightNow)) {
        return Action::Right;
    }
    return Pressed(KeyCPrev, KeyCNow) ? Action::Extra : Action::None;
}

// All the pairs are shifted although only X is answered. A key pressed meanwhile is thus already
// known as held, and does not look like a new press when Read takes over again.
CMenu::Action CMenu::ReadBack() {
    ReadKeys();
    return Pressed(KeyXPrev, KeyXNow) ? Action::Back : Action::None;
}

// Both halves must be 1, because the next ReadKeys copies Now into Prev. A key still down then
// reads 1, 1 and is ignored; let go it reads 1, 0, and the press after that counts. A key added to
// the menu belongs in this list and in ReadKeys.
void CMenu::HoldKeys() {
    for (int* key : {&KeyUpPrev, &KeyUpNow, &KeyDownPrev, &KeyDownNow, &KeyZPrev, &KeyZNow, &KeyXPrev,
                     &KeyXNow, &KeyLeftPrev, &KeyLeftNow, &KeyRightPrev, &KeyRightNow, &KeyCPrev, &KeyCNow}) {
        *key = 1;
    }
}

void CMenu::Select(int entry) {
    const int count = static_cast<int>(Entries.size());
    // An empty list is handled apart because std::clamp needs its lower bound no greater than its
    // upper, and count - 1 would be -1. With five entries, Select(9) lands on 4.
    Cursor = count == 0 ? 0 : std::clamp(entry, 0, count - 1);
    KeepCursorShown();
}

// Meant to run once a frame, through Read or ReadBack but not both: a second call in the same
// frame would turn a fresh 0, 1 into 1, 1 and lose the press.
void CMenu::ReadKeys() {
    Shift(KeyUpPrev, KeyUpNow, kit::Key::Up);
    Shift(KeyDownPrev, KeyDownNow, kit::Key::Down);
    Shift(KeyZPrev, KeyZNow, kit::Key::Z);
    Shift(KeyXPrev, KeyXNow, kit::Key::X);
    Shift(KeyLeftPrev, KeyLeftNow, kit::Key::Left);
    Shift(KeyRightPrev, KeyRightNow, kit::Key::Right);
    Shift(KeyCPrev, KeyCNow, kit::Key::C);
}

void CMenu::MoveCursor(int step) {
    const int count = static_cast<int>(Entries.size());
    // With one entry there is nowhere to go and no sound; with none, the remainder below would
    // divide by zero.
    if (count < 2) {
        return;
    }
    // Adding count before the second remainder is needed because C++ keeps the sign: from 0 up in
    // a list of five, -1 % 5 is -1, plus 5 is 4, the last entry.
    Cursor = ((Cursor + step) % count + count) % count;
    KeepCursorShown();
    PlaySe(g_pWorld->hSeReflect);
}

// The window moves only as far as it must to show the cursor.
void CMenu::KeepCursorShown() {
    // With no window Top has to be 0, since DrawEntries then draws count entries counted from Top.
    if (Visible <= 0) {
        Top = 0;
        return;
    }
    // With Visible 5 and Top 0, a cursor at 7 gives the range 3 to 7, so Top becomes 3; going back
    // up to 4 leaves it at 3.
    Top = std::clamp(Top, Cursor - Visible + 1, Cursor);
    // Keeps the window from running past the end of a list that got shorter: with 7 entries and
    // Visible 5, Top is at most 2. The inner max keeps the limit at 0 when the list is shorter
    // than the window.
    Top = std::clamp(Top, 0, std::max(0, static_cast<int>(Entries.size()) - Visible));
}

void CMenu::Draw() const {
    DrawDim(DimAlpha);
    DrawPanel(PanelLeft, PanelTop, PanelRight, PanelBottom);
    DrawEntries();
    DrawHelp(Help, PanelBottom - 40);
}

void CMenu::DrawEntries() const {
    const CWorld& world = *g_pWorld;
    const int count = static_cast<int>(Entries.size());
    // Near the end fewer entries than Visible may be left, and the min keeps the index below
    // inside Entries.
    const int shown = Visible > 0 ? std::min(Visible, count - Top) : count;
    for (int i = 0; i < shown; ++i) {
        DrawEntry(Entries[Top + i], EntryY + Spacing * i);
    }
    if (Top > 0) {
        kit::DrawText(PanelRight - kScrollMarkInset, EntryY, "▲", world.ColorHud, world.hFontHud);
    }
    // The mark shares the row of the last entry shown. Without a window Top is 0 and shown equals
    // count, so neither mark appears.
    if (Top + shown < count) {
        kit::DrawText(PanelRight - kScrollMarkInset, EntryY + Spacing * (shown - 1), "▼", world.ColorHud,
                      world.hFontHud);
    }
    if (!Entries.empty()) {
        // The icon's row counts from the top of the window, not of the list: with the default
        // layout, Cursor 3 and Top 1 put it at 160 + 13 + 100 = 273.
        kit::DrawImageRotated(EntryX - kCursorBeforeText, EntryY + kCursorBelowTop + Spacing * (Cursor - Top),
                              1.0, 0.0, world.hImgOruLoop, true);
    }
}

// Each column takes the text up to the next tab. An entry with too few fields leaves the remaining
// columns blank, and fields beyond the last column are not drawn. A right-aligned field 60 wide in
// a column at 300 starts at 250 + 300 - 60 = 490.
void CMenu::DrawEntry(const std::string& entry, int y) const {
    const CWorld& world = *g_pWorld;
    if (Columns.empty()) {
        kit::DrawText(EntryX, y, entry, world.ColorMenu, world.hFontMenu);
        return;
    }
    size_t start = 0;
    for (const Column& column : Columns) {
        const size_t tab = entry.find('\t', start);
        const std::string field =
            entry.substr(start, tab == std::string::npos ? std::string::npos : tab - start);
        const int x = EntryX + column.x - (column.right ? kit::TextWidth(world.hFontMenu, field) : 0);
        kit::DrawText(x, y, field, world.ColorMenu, world.hFontMenu);
        if (tab == std::string::npos) {
            return;
        }
        start = tab + 1;
    }
}

// Uses the same x rule as DrawEntry but measures in the HUD font it draws with, so right-aligned
// headings end where their fields end. Headings without a matching column are dropped.
void CMenu::DrawHeadings(const std::vector<std::string>& headings, int y) const {
    const CWorld& world = *g_pWorld;
    for (size_t i = 0; i < headings.size() && i < Columns.size(); i++) {
        if (headings[i].empty()) {
            continue;
        }
        const Column& column = Columns[i];
        const int x = EntryX + column.x - (column.right ? kit::TextWidth(world.hFontHud, headings[i]) : 0);
        kit::DrawText(x, y, headings[i], world.ColorHud, world.hFontHud);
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

// Darkens whatever has been drawn already, so it has to come after the screen it covers. The three
// lines have their tops at y 230, 282 and 335.
void CMenu::DrawQuestion(const std::string& question, const std::string& detail, const std::string& help) {
    DrawDim(kQuestionDim);
    DrawPanel(kQuestionLeft, kQuestionTop, kQuestionRight, kQuestionBottom);
    DrawCentred(question, kQuestionTop + 30);
    const CWorld& world = *g_pWorld;
    kit::DrawText((800 - kit::TextWidth(world.hFontHud, detail)) / 2, kQuestionTop + 82, detail,
                  world.ColorMenu, world.hFontHud);
    DrawHelp(help, kQuestionTop + 135);
}

void CMenu::DrawHelp(const std::string& help, int y) {
    if (help.empty()) {
        return;
    }
    const CWorld& world = *g_pWorld;
    const int width = kit::TextWidth(world.hFontHud, help);
    kit::DrawText((800 - width) / 2, y, help, world.ColorHud, world.hFontHud);
}

// Works on a copy, as the caller's note must stay whole; one no wider than kNoteWidth skips the
// loop and is drawn as given.
void CMenu::DrawNote(const std::string& note, int y) {
    if (note.empty()) {
        return;
    }
    const CWorld& world = *g_pWorld;
    std::string shown = note;
    while (!shown.empty() && kit::TextWidth(world.hFontHud, shown) > kNoteWidth) {
        shown.pop_back();
        while (!shown.empty() && (static_cast<unsigned char>(shown.back()) & 0xC0) == 0x80) {
            shown.pop_back(); // never half a character
        }
        if (kit::TextWidth(world.hFontHud, shown + "…") <= kNoteWidth) {
            shown += "…";
            break;
        }
    }
    kit::DrawText((800 - kit::TextWidth(world.hFontHud, shown)) / 2, y, shown, world.ColorMenu,
                  world.hFontHud);
}

// Measures and draws with the same font, which keeps the line centred: a text 300 wide starts at x
// 250.
void CMenu::DrawCentred(const std::string& text, int y) {
    const CWorld& world = *g_pWorld;
    const int width = kit::TextWidth(world.hFontMenu, text);
    kit::DrawText((800 - width) / 2, y, text, world.ColorMenu, world.hFontMenu);
}
