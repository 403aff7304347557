// Oru, the heroine: a young pilot in a white-and-cyan flight suit with twin tails and a small jet
// pack, about 20 units tall with her origin at her feet, sculpted from primitives and skinned to
// an MMD-style skeleton with leg IK.
#pragma once

#include "ModelSheet.h"
#include "SdfFigure.h"

namespace models {

class OruModel {
public:
    // Cell size of the meshing grid: smaller is smoother and heavier.
    explicit OruModel(float cellSize = 0.4f) : cellSize_(cellSize) {}
    ModelSheet Build() const;

    // Where the face picture is centred on her head and how wide it spans, in model units.
    static constexpr float kFaceCentreY = 18.2f;
    static constexpr float kFaceSpan = 4.0f;

private:
    float cellSize_;

    static Skeleton MakeSkeleton();
    static SdfFigure SculptBody(const Skeleton& skeleton);
    // Her hair, or only the hair of her head without the twin tails.
    static SdfFigure SculptHair(bool withTails);
    static Mesh Accessories(const SdfFigure& cap, const SdfFigure& hair);
    static void MapFace(Mesh& mesh);
};

} // namespace models
