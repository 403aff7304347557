// A review sheet for one track: its waveform (with the -1 dBFS ceiling marked) above the sox
// spectrogram of the encoded file, so rhythm, level and clipping can be judged by eye.
#pragma once

#include "StereoSound.h"

#include <string>

class ReviewImage {
public:
    // `caption` is printed over the waveform. Returns false if sox or the PNG writing fails.
    static bool Write(const std::string& pngPath, const std::string& oggPath, const StereoSound& sound,
                      const std::string& caption);
};
