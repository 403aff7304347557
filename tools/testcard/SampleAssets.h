// Pictures and a sound the test card makes for itself in a temporary folder.
#pragma once

#include <string>

namespace testcard {

class SampleAssets {
public:
    SampleAssets();
    ~SampleAssets();
    SampleAssets(const SampleAssets&) = delete;
    SampleAssets& operator=(const SampleAssets&) = delete;

    bool Ok() const { return ok_; }
    std::string QuadImage() const { return folder_ + "/quads.png"; }
    std::string DiscImage() const { return folder_ + "/disc.png"; }
    std::string Tone() const { return folder_ + "/tone.wav"; }

private:
    std::string folder_;
    bool ok_ = false;
};

} // namespace testcard
