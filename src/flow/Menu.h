// The menu the game's own screens share: entries in a column on a night panel over the dimmed
// scene, the heroine's icon as a cursor that wraps at both ends, and a line of key help at the
// bottom. Up and Down move, Z chooses, X goes back, Left and Right change what an entry holds; a
// gamepad drives the same game keys. A long list shows a window of its entries that follows the
// cursor, and an entry may be laid out in columns.
#pragma once

#include <string>
#include <vector>

class CMenu {
public:
    // Extra: C, a screen's own further choice (deleting a replay).
    enum class Action { None, Moved, Chosen, Back, Left, Right, Extra };

    // Where each of an entry's tab-separated fields starts, from EntryX; a right-aligned field ends
    // there instead.
    struct Column {
        int x = 0;
        bool right = false;
    };

    CMenu() = default;
    CMenu(std::vector<std::string> entries, std::string help);

    // Reads this frame's keys and acts on the first that was pressed: a move plays the cursor
    // sound, a choice the decide sound. With no entries, Z still chooses and X still goes back.
    // Left, Right and C count only on a frame without a move, a choice or a way back.
    Action Read();
    // Reads the keys as Read does and acts on X alone: Back, or None. For a screen asking
    // something the other game keys must not answer (the keyboard's keys are being chosen).
    Action ReadBack();
    // Every key counts as held: keys down now must be let go before they act (a screen coming back
    // to the front, a choice that led elsewhere).
    void HoldKeys();
    // The cursor on `entry`, shown.
    void Select(int entry);

    // The whole menu: dim, panel, entries with the cursor, help line.
    void Draw() const;
    void DrawEntries() const;
    // The scene underneath, darkened by a black picture at this opacity (0-255).
    static void DrawDim(float alpha);
    // The night panel, #0B1624 at about 80 %.
    static void DrawPanel(int left, int top, int right, int bottom);
    // A question over a screen (a key to choose, a replay to delete): the screen darkened under a
    // night panel, the question centred on it and its keys' help under it.
    static void DrawQuestion(const std::string& question, const std::string& detail, const std::string& help);
    // One line centred on x = 400 whose top is at y, in the HUD's teal.
    static void DrawHelp(const std::string& help, int y);
    // A screen's note (what a choice did, why something can't be done): one line of the HUD's font
    // in the menu's orange, centred on x = 400, cut with an ellipsis where it would not fit.
    static void DrawNote(const std::string& note, int y);
    // Column headings in the HUD's font and teal, each over its column (an empty one is left out),
    // with its top at y.
    void DrawHeadings(const std::vector<std::string>& headings, int y) const;
    // A line of the menu font in the menu's orange, centred on x = 400.
    static void DrawCentred(const std::string& text, int y);

    std::vector<std::string> Entries;
    std::string Help;
    int Cursor = 0;
    // The panel, and where the first entry's text starts inside it; entries are Spacing apart.
    int PanelLeft = 150, PanelTop = 100, PanelRight = 650, PanelBottom = 500;
    int EntryX = 250, EntryY = 160, Spacing = 50;
    std::vector<Column> Columns; // none: each entry is one text
    // How many entries show at once (0: all), and the first of them.
    int Visible = 0;
    int Top = 0;
    float DimAlpha = 127.0f;
    // Every pair starts at "held": a key already down when the menu opens must be let go first.
    int KeyUpPrev = 1, KeyUpNow = 1;
    int KeyDownPrev = 1, KeyDownNow = 1;
    int KeyZPrev = 1, KeyZNow = 1;
    int KeyXPrev = 1, KeyXNow = 1;
    int KeyLeftPrev = 1, KeyLeftNow = 1;
    int KeyRightPrev = 1, KeyRightNow = 1;
    int KeyCPrev = 1, KeyCNow = 1;

private:
    void ReadKeys();
    void MoveCursor(int step);
    void KeepCursorShown();
    void DrawEntry(const std::string& entry, int y) const;
};
