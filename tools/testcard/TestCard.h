// The test card: one picture with every kind of draw the kit offers, in the places
// TestCardLayout.h names, and a tone panned to the right.
#pragma once

#include "SampleAssets.h"
#include "kit.h"

namespace testcard {

class TestCard {
public:
    // Loads the pictures, fonts and sound; false when something the card needs is missing.
    bool Load(const SampleAssets& assets);
    void PlayTone();
    void Draw();
    // Where the sphere's centre lands on screen.
    kit::Vec3 SphereOnScreen() const;

private:
    void SetUpCamera() const;
    void DrawPrimitives() const;
    void DrawBlendLevels() const;
    void DrawImages() const;
    void DrawTexts() const;
    void PaintScreen() const;
    void Draw3D() const;

    int quads_ = -1, disc_ = -1, screen_ = -1, tone_ = -1;
    int fonts_[4] = {-1, -1, -1, -1};
};

} // namespace testcard
