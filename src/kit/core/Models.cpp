// The model handle table: each handle is an instance (its own transform, opacity and attached
// motions) of a shared mesh; a mesh's textures leave the store with its last instance.
#include "core/Models.h"

#include "core/ModelMesh.h"
#include "core/PoseMath.h"
#include "core/PosedModel.h"
#include "core/TextureStore.h"

namespace kit::core {

// Maps integer handles to model instances and gathers what a renderer needs to draw one. Loading
// creates a mesh with its first instance, and duplicating adds an instance that holds the same
// mesh through a shared pointer. The setters just store values, which take effect when PrepareDraw
// next poses the instance and fills its draw record. The shared toon ramps must exist before a
// mesh is loaded, and clearing removes them after the instances are gone.
struct ModelLibrary::Instance {
    explicit Instance(std::shared_ptr<ModelMesh> mesh) : posed(std::move(mesh)) {}
    PosedModel posed;
    Vec3 position{};
    Vec3 rotation{};
    Vec3 scale{1, 1, 1};
    float opacity = 1;
    // Set by AddInstance; numbering starts at 1, which leaves 0 free to mean no instance.
    uint64_t id = 0;
    // PrepareDraw returns a pointer to this record, so it lasts only as long as the instance and
    // is overwritten by the next call for the same handle.
    ModelDrawData draw;
};

ModelLibrary::ModelLibrary() {
    toonRamps_.fill(-1);
}

// The texture store may already be gone at exit, so nothing is handed back to it here.
ModelLibrary::~ModelLibrary() = default;

ModelLibrary::Instance* ModelLibrary::Find(int model) const {
    // A handle out of range and a freed slot both end up as null, so callers need a single check.
    if (model < 0 || model >= static_cast<int>(instances_.size())) return nullptr;
    return instances_[model].get();
}

// Takes the lowest free slot before growing the table. With handles 0, 1 and 2 in use, deleting 1
// makes the next instance 1 again, but under a new id.
int ModelLibrary::AddInstance(std::unique_ptr<Instance> instance) {
    instance->id = nextInstanceId_++;
    for (size_t i = 0; i < instances_.size(); ++i) {
        if (!instances_[i]) {
            instances_[i] = std::move(instance);
            return static_cast<int>(i);
        }
    }
    instances_.push_back(std::move(instance));
    return static_cast<int>(instances_.size()) - 1;
}

void ModelLibrary::EnsureToonRamps() {
    if (toonRampsMade_) return;
    for (int i = 0; i < 10; ++i)
        toonRamps_[i] = Textures().Add(MakeSharedToonRamp(i));
    toonRampsMade_ = true;
}

void ModelLibrary::SetLoadGravity(float gravity) {
    loadGravity_ = gravity;
}

int ModelLibrary::Load(const std::string& path, int motions) {
    EnsureToonRamps();
    // The mesh id is used up only when loading succeeds, so a failed load leaves it for the next
    // mesh.
    std::shared_ptr<ModelMesh> mesh = ModelMesh::Load(path, nextMeshId_, toonRamps_, motions);
    if (!mesh) return -1;
    ++nextMeshId_;
    return AddInstance(std::make_unique<Instance>(std::move(mesh)));
}

int ModelLibrary::Duplicate(int model) {
    const Instance* source = Find(model);
    if (!source) return -1;
    // Just the mesh is passed on: the copy starts with the default transform and opacity, not the
    // source's current ones.
    return AddInstance(std::make_unique<Instance>(source->posed.Mesh()));
}

void ModelLibrary::Delete(int model) {
    Instance* instance = Find(model);
    if (!instance) return;
    // A count of one means no other instance shares the mesh. This has to be tested before the
    // reset below, which gives up this instance's reference.
    if (instance->posed.Mesh().use_count() == 1) {
        instance->posed.Mesh()->ReleaseTextures();
    }
    // The slot is emptied rather than erased, because erasing would shift the handles after it.
    instances_[model].reset();
}

bool ModelLibrary::Valid(int model) const {
    return Find(model) != nullptr;
}

void ModelLibrary::SetPosition(int model, Vec3 position) {
    if (Instance* instance = Find(model)) instance->position = position;
}

void ModelLibrary::SetRotation(int model, Vec3 radians) {
    if (Instance* instance = Find(model)) instance->rotation = radians;
}

void ModelLibrary::SetScale(int model, Vec3 scale) {
    if (Instance* instance = Find(model)) instance->scale = scale;
}

void ModelLibrary::SetOpacity(int model, float opacity) {
    if (Instance* instance = Find(model)) instance->opacity = opacity;
}

int ModelLibrary::Attach(int model, int motion) {
    Instance* instance = Find(model);
    return instance ? instance->posed.Attach(motion) : -1;
}

void ModelLibrary::Detach(int model, int attachIndex) {
    if (Instance* instance = Find(model)) instance->posed.Detach(attachIndex);
}

float ModelLibrary::TotalTime(int model, int attachIndex) {
    const Instance* instance = Find(model);
    return instance ? instance->posed.TotalTime(attachIndex) : 0;
}

void ModelLibrary::SetTime(int model, int attachIndex, float time) {
    if (Instance* instance = Find(model)) instance->posed.SetTime(attachIndex, time);
}

const ModelDrawData* ModelLibrary::PrepareDraw(int model) {
    Instance* instance = Find(model);
    if (!instance) return nullptr;
    const ModelMesh& mesh = *instance->posed.Mesh();
    ModelDrawData& draw = instance->draw;
    // Update comes before PoseVersion is read further down, so that the version belongs to the
    // vertices handed out.
    draw.vertices = &instance->posed.Update();
    draw.indices = &mesh.Indices();
    draw.reducedIndices = &mesh.ReducedIndices();
    draw.materials = &mesh.Materials();
    draw.world = WorldMatrix(instance->position, instance->rotation, instance->scale);
    // Clamped only for drawing; the stored value stays as set, so 1.5 draws as 1.
    draw.opacity = instance->opacity < 0 ? 0 : instance->opacity > 1 ? 1 : instance->opacity;
    draw.meshId = mesh.Id();
    draw.instanceId = instance->id;
    draw.poseVersion = instance->posed.PoseVersion();
    return &draw;
}

uint64_t ModelLibrary::InstanceId(int model) const {
    const Instance* instance = Find(model);
    return instance ? instance->id : 0;
}

void ModelLibrary::Clear() {
    // Going through Delete releases each mesh's textures with its last instance. Delete ignores
    // free slots and never resizes the table, so the loop can run over every index.
    for (int model = 0; model < static_cast<int>(instances_.size()); ++model)
        Delete(model);
    // Handles start from 0 again after this, while the mesh and instance ids keep counting, so an
    // old id does not come back.
    instances_.clear();
    if (toonRampsMade_) {
        for (int id : toonRamps_)
            Textures().Remove(id);
    }
    toonRamps_.fill(-1);
    // Lets the next Load make the ramps again.
    toonRampsMade_ = false;
}

ModelLibrary& Models() {
    static ModelLibrary library;
    return library;
}

} // namespace kit::core
