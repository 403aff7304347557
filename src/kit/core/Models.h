// Model handles: loaded PMX meshes with their numbered VMD motions, and instances (duplicates share
// the mesh, textures and motions; each has its own transform, opacity and attached motions).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ModelDraw.h"

namespace kit::core {

class ModelLibrary {
public:
    ModelLibrary();
    ~ModelLibrary();
    void SetLoadGravity(float gravity);
    // -1 on failure. `motions`: how many numbered motions, from 0, the model is used with.
    int Load(const std::string& path, int motions = 0);
    int Duplicate(int model);
    void Delete(int model);
    bool Valid(int model) const;
    void SetPosition(int model, Vec3 position);
    void SetRotation(int model, Vec3 radians);
    void SetScale(int model, Vec3 scale);
    void SetOpacity(int model, float opacity);
    int Attach(int model, int motion);
    void Detach(int model, int attachIndex);
    float TotalTime(int model, int attachIndex);
    void SetTime(int model, int attachIndex, float time);
    // Poses and skins the instance for its current motion times; nullptr for an invalid handle.
    const ModelDrawData* PrepareDraw(int model);
    // The instance behind a handle (handles are reused, instances never); 0 for an invalid one.
    uint64_t InstanceId(int model) const;
    void Clear();

private:
    struct Instance;
    Instance* Find(int model) const;
    int AddInstance(std::unique_ptr<Instance> instance);
    void EnsureToonRamps();

    std::vector<std::unique_ptr<Instance>> instances_; // index = handle; null = free
    std::array<int, 10> toonRamps_;
    bool toonRampsMade_ = false;
    float loadGravity_ = -9.8f; // kept for a physics step the kit does not run
    uint64_t nextMeshId_ = 1, nextInstanceId_ = 1;
};

ModelLibrary& Models();

} // namespace kit::core
