// A white triangle fragment that tumbles away from a destroyed enemy, drawn in the 3D world.
#pragma once

#include "kit/kit.h"
#include "task/Task.h"

class CBreakEffect : public CMover {
public:
    // At world (x, y) on the enemies' plane; `tilt` turns the triangle in its plane (degrees),
    // `size` is the distance from its centre to each corner.
    CBreakEffect(float x, float y, float tilt, float size);
    int Move() override;
    void Draw() override;

    float fAlpha = 255.0f;
    kit::Vec3 fPos;
    kit::Vec3 fVertex[3];      // corners relative to the centre
    kit::Vec3 fWorldVertex[3]; // corners in the world
    kit::Vec3 fAxis;           // tumbling axis
    float fSize;
    float fVel[2];      // units per second
    float fTilt;        // degrees
    float fSpin = 0.0f; // radians per frame, growing
    kit::Matrix Matrix;
    int iStarted = 0;
    int iPiece = 0; // its number among its blast's pieces; the light look draws every other one

private:
    void TurnCorners(const kit::Matrix& turn);
    bool AllCornersBelowGrid() const;
};
