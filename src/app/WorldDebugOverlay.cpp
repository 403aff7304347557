// The developer's overlay: camera values, task counts per list, how the effects are drawn and why,
// the game clock and a circle at the edge of the camera's view on the play plane.
#include <cmath>

#include "app/World.h"

namespace {

// Prints the world's current values as text and then draws the view circle. The text column at x =
// 5 has a fixed layout: camera and total at y 30 to 50, the counts from DrawDebugCounts at 60 to
// 250, and the effects line at 260. Changing the number of counts therefore means moving what
// follows them.
constexpr float kRadiansPerDegree = 3.1415927f / 180.0f;
constexpr float kPlayPlaneZ = 400.0f;

} // namespace

void CWorld::DrawDebugOverlay() {
    kit::DrawTextF(5, 30, g_hFontDefault, ColorWhite, "CameraPosX(x=%0.1f y=%0.1f z=%0.1f) CameraFov=%0.1f",
                   CameraPos.x, CameraPos.y, CameraPos.z, CameraFov);
    kit::DrawTextF(5, 40, g_hFontDefault, ColorWhite, "Target(x=%0.1f y=%0.1f z=%0.1f)", CameraTarget.x,
                   CameraTarget.y, CameraTarget.z);
    kit::DrawTextF(5, 50, g_hFontDefault, ColorWhite, "AllObjCount=%d", AllObjCount());
    DrawDebugCounts();
    kit::DrawTextF(5, 260, g_hFontDefault, ColorWhite, "Effects=%s", Effects.Why().c_str());
    kit::DrawTextF(400, 585, g_hFontDefault, ColorWhite, "%0.1f", GameTime);
    DrawViewCircle();
}

// The sight list has no line of its own; it is only part of AllObjCount.
void CWorld::DrawDebugCounts() {
    // Row order here is the order on screen. A format must hold exactly one %d, because the loop
    // passes it a single count.
    const struct {
        const char* format;
        const CTaskList* list;
    } lines[] = {{"pPlayerListCount=%d", pPlayerList},
                 {"pShotListCount=%d", pShotList},
                 {"pEnemyListCount=%d", pEnemyList},
                 {"pEnemyEntryListCount=%d", pEnemyEntryList},
                 {"pEnemyBulletList=%d", pEnemyBulletList},
                 {"pBreakEffectList=%d", pBreakEffectList},
                 {"pLockOn=%d", pLockOn},
                 {"pSideWinder=%d", pSideWinder},
                 {"pSideWinderSmoke=%d", pSideWinderSmoke},
                 {"pSideWinderExplode=%d", pSideWinderExplode},
                 {"pSystemListList=%d", pSystemListList},
                 {"pPlayerEffectList=%d", pPlayerEffectList},
                 {"pBackGroundList=%d", pBackGroundList},
                 {"pShotSparkList=%d", pShotSparkList},
                 {"pEndingStrList=%d", pEndingStrList},
                 {"pEndingPctList=%d", pEndingPctList},
                 {"pShieldCEOList=%d", pShieldCEOList},
                 {"pPlayerCrashList=%d", pPlayerCrashList},
                 {"pGameSystemList=%d", pGameSystemList},
                 {"pScoreList=%d", pScoreList}};
    int y = 60;
    for (const auto& line : lines) {
        kit::DrawTextF(5, y, g_hFontDefault, ColorWhite, line.format, line.list->Count());
        // Twenty rows ten pixels apart put the last at 60 + 19 * 10 = 250, just above the effects
        // line at 260.
        y += 10;
    }
}

void CWorld::DrawViewCircle() {
    // Half the view angle at a distance of 400 gives the radius: with CameraFov = 14, 400 * tan(7
    // degrees) is about 49.1. The centre (400, 300) and the distance are fixed numbers that match
    // the starting CameraPos; of the camera's values, the field of view alone is read here.
    const float radius = 400.0f * std::tan(CameraFov / 2.0f * kRadiansPerDegree);
    const kit::Color blue = kit::MakeColor(0, 0, 255);
    // The circle is 360 straight pieces of one degree. The last runs from 359 to 360 degrees,
    // which closes it at the starting point.
    for (int i = 0; i < 360; ++i) {
        const float a = static_cast<float>(i) * kRadiansPerDegree;
        const float b = static_cast<float>(i + 1) * kRadiansPerDegree;
        kit::DrawLine3D({400.0f + radius * std::cos(a), 300.0f + radius * std::sin(a), kPlayPlaneZ},
                        {400.0f + radius * std::cos(b), 300.0f + radius * std::sin(b), kPlayPlaneZ}, blue);
    }
}
