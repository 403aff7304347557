// Starting a practice game: play begins at once at one of the stage's practice points, with the
// HUD, the heroine (her one-second entry included), the scrolling background and the stage's lines
// from that point's clock on, as a whole game has them there. The opening is skipped.
#pragma once

class CPracticeGame {
public:
    // False when the stage has no such point; points count from 1, the stage's start.
    static bool Start(int number);
};
