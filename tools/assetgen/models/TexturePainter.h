// The pictures the models' materials use: Oru's face and the toon ramp.
#pragma once

#include <string>

namespace models {

class TexturePainter {
public:
    // Skin with eyes, blush and a small smile, laid out for OruModel's front projection.
    static bool PaintOruFace(const std::string& path);
    // Light at the top, a crisp step to a cool shade at the bottom: the toon look.
    static bool PaintToonRamp(const std::string& path);
};

} // namespace models
