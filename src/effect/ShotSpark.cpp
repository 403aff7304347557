// The spark: a random picture, speed, heading and fade drawn at birth; drag and a pull down the
// screen every frame.
#include "effect/ShotSpark.h"

#include "app/World.h"
#include "task/Maths.h"

namespace {

constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kDrag = 0.95f; // per frame
constexpr float kFall = 20.0f; // pixels per second added per frame

int RandBelow(int range) {
    return Rand() * range / 32768;
}

} // namespace

CShotSpark::CShotSpark(kit::Vec3 position) : CMover(g_pWorld->pShotSparkList), fPos(position) {
    Frame = Rand() % 30;
    const float speed = static_cast<float>(100 + RandBelow(900));
    fAngle = static_cast<float>(RandBelow(360));
    fFadeSpeed = static_cast<float>(510 + RandBelow(255));
    fVel[0] = -speed * Cos(fAngle * kRadiansPerDegree);
    fVel[1] = speed * Sin(fAngle * kRadiansPerDegree);
}

int CShotSpark::Move() {
    const float dt = g_pWorld->OneFrameTime;
    fAlpha -= fFadeSpeed * dt;
    fPos.x += fVel[0] * dt;
    fPos.y += fVel[1] * dt;
    fVel[0] = (g_pWorld->ScrollSpeed + fVel[0]) * kDrag;
    fVel[1] = fVel[1] * kDrag + kFall;
    return fAlpha > 0.0f ? 1 : 0;
}

// The light look draws the sparks thrown at an even heading, each as opaque as two sparks one over
// the other: the heading is drawn at random at birth, so half of every shower, with its pictures,
// speeds and fades, stays; a boss fight throws several hundred at a time.
void CShotSpark::Draw() {
    int alpha = static_cast<int>(fAlpha);
    if (g_pWorld->Effects.Light()) {
        if (static_cast<int>(fAngle) % 2 == 1) {
            return;
        }
        alpha = 2 * alpha - alpha * alpha / 255;
    }
    kit::SetBlend(kit::BlendMode::Alpha, alpha);
    kit::DrawImageRotated(static_cast<int>(fPos.x), static_cast<int>(fPos.y), 1.0, 0.0,
                          g_pWorld->hImgSpark[Frame], true);
    kit::SetBlend(kit::BlendMode::None, 0);
}
