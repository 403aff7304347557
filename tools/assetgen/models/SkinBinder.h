// Gives every vertex its bone weights: each body region names the bones that may move it, and
// nearer bones weigh more, falling off smoothly so joints bend without creases.
#pragma once

#include <vector>

#include "Mesh.h"
#include "Skeleton.h"

namespace models {

class SkinBinder {
public:
    // `regionBones[r]` lists the bones a vertex of region r may follow.
    SkinBinder(const Skeleton& skeleton, std::vector<std::vector<int>> regionBones)
        : skeleton_(skeleton), regionBones_(std::move(regionBones)) {}
    void Bind(Mesh& mesh) const;

private:
    const Skeleton& skeleton_;
    std::vector<std::vector<int>> regionBones_;

    float DistanceToBone(int bone, Vector3 p) const;
};

} // namespace models
