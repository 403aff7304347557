// One of the ending's six pictures of the heroine's flight, on the left half of the screen: the
// first and the last slide down into place, the four between slowly grow; each fades out at its end.
#pragma once

#include "task/Task.h"

class CEndingPct : public CMover {
public:
    static constexpr int kPictures = 6;

    explicit CEndingPct(int kind); // 0 to 5: which picture
    int Move() override;
    void Draw() override;

    int iKind;
    float fSlideSpeed = 10.0f; // how fast the last picture slides down
    float fSlide = 0.0f;       // the sliding pictures' top edge
    float fScale = 1.0f;       // the growing pictures' scale
    float fScaleSpeed = 0.01f; // per second
    float fTime = 0.0f;
    float fAlpha = 255.0f;
    float fCoverAlpha = 255.0f; // the black drawn first under a sliding picture

private:
    bool Slides() const;
    void MoveFirst();
    void MoveLast();
    void MoveGrowing();
    void FadeOutAfter(float seconds);
    int Picture() const;
};
