// The hit-point bar of a large enemy: the full value, the value the bar shows as it trails down,
// and the current value.
#pragma once

class CEnemyGauge {
public:
    explicit CEnemyGauge(float hp) : fMax(hp), fShown(hp), fNow(hp) {}

    // The bar falls toward the current hit points at 3000 a second, or jumps there when snapping.
    void Follow(float hp, float frameTime);
    void Refill(float hp);

    float fMax;
    float fShown;
    float fNow;
    int iSnap = 0; // nonzero: the bar jumps straight to fNow
};
