// Everything a generated model consists of before it is written: mesh, bones, materials and the
// pictures its materials use.
#pragma once

#include <string>
#include <vector>

#include "Mesh.h"
#include "Skeleton.h"

namespace models {

struct MaterialStyle {
    std::string name, englishName;
    float red = 1, green = 1, blue = 1;
    std::string texture; // a file beside the model, or empty
    float edgeSize = 1;
    float edgeRed = 0.1f, edgeGreen = 0.1f, edgeBlue = 0.15f;
    float shine = 0; // specular strength 0..1
    float glow = 0;  // extra ambient for parts that shine by themselves
    float alpha = 1; // below 1 for glass, which shows what is behind it
};

struct ModelSheet {
    std::string name, englishName, comment;
    Mesh mesh;
    Skeleton skeleton;
    std::vector<MaterialStyle> materials;
};

} // namespace models
