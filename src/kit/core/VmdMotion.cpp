// The motion's length, shared by every section.
#include "core/VmdMotion.h"

#include <algorithm>

namespace kit::core {

uint32_t VmdMotion::LastFrame() const {
    uint32_t last = 0;
    auto latest = [&last](const auto& keys) {
        for (const auto& key : keys)
            last = std::max(last, key.frame);
    };
    latest(boneKeys);
    latest(morphKeys);
    latest(cameraKeys);
    latest(lightKeys);
    latest(shadowKeys);
    latest(propertyKeys);
    return last;
}

} // namespace kit::core
