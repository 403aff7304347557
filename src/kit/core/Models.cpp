// Placeholder until the model loader lands: every model fails to load.
#include "core/Models.h"

namespace kit::core {
void ModelLibrary::SetLoadGravity(float) {}
int ModelLibrary::Load(const std::string&) { return -1; }
int ModelLibrary::Duplicate(int) { return -1; }
void ModelLibrary::Delete(int) {}
bool ModelLibrary::Valid(int) const { return false; }
void ModelLibrary::SetPosition(int, Vec3) {}
void ModelLibrary::SetRotation(int, Vec3) {}
void ModelLibrary::SetScale(int, Vec3) {}
void ModelLibrary::SetOpacity(int, float) {}
int ModelLibrary::Attach(int, int) { return -1; }
void ModelLibrary::Detach(int, int) {}
float ModelLibrary::TotalTime(int, int) { return 0; }
void ModelLibrary::SetTime(int, int, float) {}
const ModelDrawData* ModelLibrary::PrepareDraw(int) { return nullptr; }
void ModelLibrary::Clear() {}
ModelLibrary& Models() {
    static ModelLibrary library;
    return library;
}
} // namespace kit::core
