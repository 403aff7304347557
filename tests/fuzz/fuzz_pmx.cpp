// Fuzzes the PMX reader, and poses and skins whatever it accepts.
#include <cstddef>
#include <cstdint>

#include "core/PmxReader.h"
#include "core/PosedModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kit::core::PmxModel model;
    if (!kit::core::ReadPmx(data, size, model)) return 0;
    auto mesh = std::make_shared<kit::core::ModelMesh>(model, 1);
    kit::core::PosedModel posed(mesh);
    posed.Update();
    return 0;
}
