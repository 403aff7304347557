// GLSL shared by the 3D shaders: the camera's clip space (y up, depth 0..1) turned into the
// targets' layout, where row 0 is the top of the picture and GL wants depth in -1..1.
#pragma once

namespace kit::gl {

inline constexpr const char* kToTargetClip = R"(
vec4 ToTargetClip(vec4 clip) {
    return vec4(clip.x, -clip.y, clip.z * 2.0 - clip.w, clip.w);
}
)";

} // namespace kit::gl
