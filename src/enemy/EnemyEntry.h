// The warning before an enemy arrives: a white sphere blinks where it will appear for 2.5 seconds,
// then one wandering enemy or a burst of eight takes its place.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CEnemyEntry : public CMover {
public:
    static constexpr int kSingle = 5; // one enemy that wanders, then dives
    static constexpr int kBurst = 9;  // a burst formation of eight

    // x or y below 0 picks a random place; z is ignored, the warning sits on the enemies' plane.
    CEnemyEntry(int type, const kit::Vec3& pos, int kind);
    int Move() override;
    void Draw() override;

    kit::Vec3 fPos;
    int iEntryKind;
    int iType;
    int iAlpha = 0;
    int iBlinkCount = 0;
    float fRadius;
    float fBlinkTimer = 0.0f;
    float fAge = 0.0f;
    int iStageLine; // the stage file line that brought it; what arrives remembers it too

private:
    void Arrive() const;
    void Blink();
};
