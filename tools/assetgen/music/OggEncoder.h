// Ogg Vorbis files from floating-point sound, with libvorbisenc in variable bit rate.
#pragma once

#include <span>
#include <string>
#include <vector>

class OggEncoder {
public:
    // One span per channel, all of the same length, at `rate` frames a second; any channel count
    // and rate libvorbisenc has a mode for. Quality on libvorbis's -0.1..1 scale. A fixed stream
    // serial keeps the file byte for byte the same on every build. Returns false if the file cannot
    // be written or the encoder has no mode for the format.
    static bool Write(const std::string& path, const std::vector<std::span<const float>>& channels, int rate,
                      float quality, const std::string& title);
};
