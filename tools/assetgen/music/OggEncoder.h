// Ogg Vorbis files from stereo sound, with libvorbisenc in variable bit rate.
#pragma once

#include "StereoSound.h"

#include <string>

class OggEncoder {
public:
    // Quality on libvorbis's -0.1..1 scale. A fixed stream serial keeps the file byte for byte the
    // same on every build. Returns false if the file cannot be written.
    static bool Write(const std::string& path, const StereoSound& sound, float quality,
                      const std::string& title);
};
