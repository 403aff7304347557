// One loaded PMX model with everything its instances share: skeleton, morphs, skinning weights,
// triangles, materials (with texture ids in the TextureStore) and its numbered motions.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ModelDraw.h"
#include "core/PmxModel.h"
#include "core/PoseMorphs.h"
#include "core/PoseMotion.h"
#include "core/Skeleton.h"
#include "core/Skinning.h"
#include "core/TextureStore.h"

namespace kit::core {

class ModelMesh {
public:
    static constexpr int kMotionSlots = 100; // motion numbers 0..99

    ModelMesh(const PmxModel& model, uint64_t id);

    // Reads `path` and the motions beside it; textures and toon ramps go into the TextureStore
    // (`sharedToons` holds the ten built-in ramps). nullptr when the model cannot be read. Each
    // texture or motion file that is there but won't read is reported, and so is each texture that
    // is not there and each of the `expectedMotions` first motions that has no file.
    static std::unique_ptr<ModelMesh> Load(const std::string& path, uint64_t id,
                                           const std::array<int, 10>& sharedToons, int expectedMotions = 0);

    void SetMotion(int number, const VmdMotion& motion);
    const PoseMotion* Motion(int number) const;
    // Frees the textures this mesh added to the store.
    void ReleaseTextures();

    uint64_t Id() const { return id_; }
    const Skeleton& Bones() const { return skeleton_; }
    const PoseMorphs& Morphs() const { return morphs_; }
    const Skinning& Skin() const { return skinning_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    // The triangles of every material, reduced (see MeshReduction.h); each material's reducedFirst
    // and reducedCount say where its own are.
    const std::vector<uint32_t>& ReducedIndices() const { return reducedIndices_; }
    const std::vector<ModelMaterial>& Materials() const { return materials_; }

private:
    void Reduce(const PmxModel& model);
    void LoadTextures(const PmxModel& model, const std::string& directory,
                      const std::array<int, 10>& sharedToons);
    void LoadMotions(const std::string& modelPath, int expectedMotions);
    static void ReportMissingMotion(const std::filesystem::path& dir, const std::string& stem, int number,
                                    int expectedMotions,
                                    const std::vector<std::filesystem::path>& unreadable);

    uint64_t id_;
    Skeleton skeleton_;
    PoseMorphs morphs_;
    Skinning skinning_;
    std::vector<uint32_t> indices_;
    std::vector<uint32_t> reducedIndices_;
    std::vector<ModelMaterial> materials_;
    std::vector<std::unique_ptr<PoseMotion>> motions_;
    std::vector<int> ownedTextures_;
};

// The ten shared toon ramps (MMD's toon01..toon10): vertical gradients from white to a soft shade.
Texture MakeSharedToonRamp(int index);

} // namespace kit::core
