// The enemy entry: where the warning stands, its blinking, and what arrives after 2.5 seconds.
#include "enemy/EnemyEntry.h"

#include <algorithm>

#include "app/MakerScope.h"
#include "app/World.h"
#include "enemy/Enemy01.h"
#include "enemy/EnemyFormation.h"
#include "task/Maths.h"

namespace {

constexpr float kWarningSeconds = 2.5f;
constexpr float kBlinkInterval = 0.04f;
constexpr int kWanderPattern = 5;

// The sphere has the body size of the enemy it announces.
float RadiusOf(int type) {
    switch ((type / 10) % 10) {
    case 0:
        return 6.0f / Sqrt(2.0f);
    case 2:
        return 6.0f * Sqrt(2.0f);
    case 3:
        return 12.0f;
    default:
        return 6.0f;
    }
}

// A random place: 350 .. 444 across, 255 .. 314 up.
float RandomX() {
    return 350.0f + static_cast<float>(Rand() * 95 / 32768);
}

float RandomY() {
    return 255.0f + static_cast<float>(Rand() * 60 / 32768);
}

} // namespace

CEnemyEntry::CEnemyEntry(int type, const kit::Vec3& pos, int kind)
    : CMover(g_pWorld->pEnemyEntryList), fPos(pos), iEntryKind(kind), iType(type), fRadius(RadiusOf(type)),
      iStageLine(g_pWorld->MakerLine) {
    if (fPos.x < 0.0f) {
        fPos.x = RandomX();
    }
    if (fPos.y < 0.0f) {
        fPos.y = RandomY();
    }
    fPos.x = std::clamp(fPos.x, 350.0f, 445.0f);
    fPos.y = std::clamp(fPos.y, 255.0f, 315.0f);
    fPos.z = 410.0f;
}

// Spawns on the first update after the warning time has passed.
int CEnemyEntry::Move() {
    if (fAge > kWarningSeconds) {
        Arrive();
        return 0;
    }
    if (fBlinkTimer > kBlinkInterval) {
        Blink();
    }
    fBlinkTimer += g_pWorld->OneFrameTime;
    fAge += g_pWorld->OneFrameTime;
    return 1;
}

// Any other kind only warns.
void CEnemyEntry::Arrive() const {
    const CMakerScope maker(iStageLine, -1);
    if (iEntryKind == kSingle) {
        new CEnemy01(fPos, nullptr, iType, kWanderPattern);
    } else if (iEntryKind == kBurst) {
        new CEnemyFormation(fPos, CEnemyFormation::kBurst, iType, 8, 0, 0);
    }
}

// Invisible for the first interval, then half and full opacity by turns.
void CEnemyEntry::Blink() {
    iAlpha = iBlinkCount % 2 == 1 ? 255 : 127;
    iBlinkCount += 1;
    fBlinkTimer = 0.0f;
}

void CEnemyEntry::Draw() {
    const kit::Color white = kit::MakeColor(255, 255, 255);
    kit::SetBlend(kit::BlendMode::Alpha, iAlpha);
    kit::DrawSphere3D(fPos, fRadius, 32, white, white, true);
    kit::SetBlend(kit::BlendMode::None, 0);
}
