// The CEO, Oru's companion: a friendly chibi company president (big head, dark suit, red tie,
// round glasses, cheerful moustache), about 90 units tall with his origin at his feet. The game
// draws him at scale 0.05 and never animates him.
#pragma once

#include "ModelSheet.h"

namespace models {

class CeoModel {
public:
    explicit CeoModel(float cellSize = 4.0f) : cellSize_(cellSize) {}
    ModelSheet Build() const;

private:
    float cellSize_;
};

} // namespace models
