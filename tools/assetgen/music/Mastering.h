// The steps between a raw render and a finished track: folding a loop's ring-out into its start,
// level and fades.
#pragma once

#include "StereoSound.h"

class Mastering {
public:
    // Adds everything after `loopFrames` (the release and reverb of the loop's last notes) onto the
    // loop's start and cuts there, so the end flows into the start the way it would if played on.
    static void FoldTail(StereoSound& sound, size_t loopFrames);
    static void ApplyGain(StereoSound& sound, double decibels);
    // A raised-cosine fade to silence over the last `seconds`.
    static void FadeOut(StereoSound& sound, double seconds);
};
