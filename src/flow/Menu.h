// The menu the game's own screens share: entries in a column on a night panel over the dimmed
// scene, the heroine's icon as a cursor that wraps at both ends, and a line of key help at the
// bottom. Up and Down move, Z chooses, X goes back; a gamepad drives the same game keys.
#pragma once

#include <string>
#include <vector>

class CMenu {
public:
    enum class Action { None, Moved, Chosen, Back };

    CMenu() = default;
    CMenu(std::vector<std::string> entries, std::string help);

    // Reads this frame's keys and acts on the first that was pressed: a move plays the cursor
    // sound, a choice the decide sound. With no entries, Z still chooses and X still goes back.
    Action Read();

    // The whole menu: dim, panel, entries with the cursor, help line.
    void Draw() const;
    void DrawEntries() const;
    // The scene underneath, darkened by a black picture at this opacity (0-255).
    static void DrawDim(float alpha);
    // The night panel, #0B1624 at about 80 %.
    static void DrawPanel(int left, int top, int right, int bottom);
    // One line centred on x = 400 whose top is at y, in the HUD's teal.
    static void DrawHelp(const std::string& help, int y);
    // A line of the menu font in the menu's orange, centred on x = 400.
    static void DrawCentred(const std::string& text, int y);

    std::vector<std::string> Entries;
    std::string Help;
    int Cursor = 0;
    // The panel, and where the first entry's text starts inside it; entries are Spacing apart.
    int PanelLeft = 150, PanelTop = 100, PanelRight = 650, PanelBottom = 500;
    int EntryX = 250, EntryY = 160, Spacing = 50;
    float DimAlpha = 127.0f;
    // Every pair starts at "held": a key already down when the menu opens must be let go first.
    int KeyUpPrev = 1, KeyUpNow = 1;
    int KeyDownPrev = 1, KeyDownNow = 1;
    int KeyZPrev = 1, KeyZNow = 1;
    int KeyXPrev = 1, KeyXNow = 1;

private:
    void ReadKeys();
    void MoveCursor(int step);
};
