// What the light look draws instead of the full one, piece by piece, and that nothing it draws
// moves the world or draws a random number.
#include <cmath>
#include <string>
#include <vector>

#include "LockOnFixture.h"
#include "effect/BackGround.h"
#include "effect/BreakEffect.h"
#include "effect/ShotSpark.h"
#include "weapon/SideWinderEffect.h"

namespace {

using Setting = CEffectsLook::Setting;

class LightLookTest : public LockOnFixture {
protected:
    // What one list draws in a look, in a frame of its own.
    static std::vector<kit::DrawRecord> DrawnIn(Setting look, CTaskList& list) {
        World().Effects.Set(look, "the test");
        kit::Flip();
        list.Draw();
        return kit::CurrentFrameLog().draws;
    }

    static std::vector<kit::DrawRecord> Only(const std::vector<kit::DrawRecord>& draws, kit::DrawKind kind) {
        std::vector<kit::DrawRecord> found;
        for (const kit::DrawRecord& draw : draws) {
            if (draw.kind == kind) {
                found.push_back(draw);
            }
        }
        return found;
    }

    // Locks taken on an enemy, their rings converged and its marker's letters shown.
    CEnemy01& LockedAndSettled(int type) {
        CEnemy01& enemy = Enemy(440.0f, 300.0f, type);
        OpenSight();
        AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
        Frame();
        Frames(40);
        return enemy;
    }
};

TEST_F(LightLookTest, TheHeadlessBackendDrawsFullUnlessAsked) {
    EXPECT_FALSE(World().Effects.Light()) << World().Effects.Why();
}

// A missile numbers the puffs of its trail; light draws the even ones at the opacity two puffs one
// over the other give, 2a - a^2 of 255, and leaves the odd ones out.
TEST_F(LightLookTest, EveryOtherPuffAsDenseAsTwo) {
    CEnemy01& target = Enemy(460.0f, 300.0f);
    target.iLockNum += 1;
    auto* missile = new CSideWinder(&target, kit::Vec3{300.0f, 300.0f, 0.5f}, 0);
    Frames(30);
    const std::vector<CSideWinderEffect*> puffs = TasksOf<CSideWinderEffect>(*World().pSideWinderSmoke);
    ASSERT_GE(puffs.size(), 6u);
    for (size_t i = 0; i < puffs.size(); ++i) {
        EXPECT_EQ(puffs[i]->iPuff, static_cast<int>(i)) << "one missile's trail, in order";
    }
    EXPECT_EQ(missile->iPuffCount, static_cast<int>(puffs.size()));

    const std::vector<kit::DrawRecord> full =
        Only(DrawnIn(Setting::Full, *World().pSideWinderSmoke), kit::DrawKind::ImageRotated);
    const std::vector<kit::DrawRecord> light =
        Only(DrawnIn(Setting::Light, *World().pSideWinderSmoke), kit::DrawKind::ImageRotated);
    ASSERT_EQ(full.size(), puffs.size());
    ASSERT_EQ(light.size(), (puffs.size() + 1) / 2);
    for (size_t i = 0; i < light.size(); ++i) {
        const kit::DrawRecord& same = full[2 * i];
        EXPECT_EQ(light[i].x1, same.x1);
        EXPECT_EQ(light[i].scale, same.scale);
        const float a = static_cast<float>(same.blendParam) / 255.0f;
        EXPECT_NEAR(light[i].blendParam, 255.0f * (1.0f - (1.0f - a) * (1.0f - a)), 1.0f);
        EXPECT_GE(light[i].blendParam, same.blendParam);
    }
}

// Once converged, a marker's fifteen rings lie on one another: light draws them as one ring at the
// opacity the fifteen build up.
TEST_F(LightLookTest, SettledRingsAreDrawnOnceAtTheirCombinedOpacity) {
    LockedAndSettled(kSmallGreen);
    auto ringsAt20 = [](const std::vector<kit::DrawRecord>& draws) {
        std::vector<kit::DrawRecord> rings;
        for (const kit::DrawRecord& draw : Only(draws, kit::DrawKind::Circle)) {
            if (draw.radius == 20.0f) {
                rings.push_back(draw);
            }
        }
        return rings;
    };
    const std::vector<kit::DrawRecord> full = ringsAt20(DrawnIn(Setting::Full, *World().pLockOn));
    ASSERT_EQ(full.size(), 15u);
    float passed = 1.0f;
    for (const kit::DrawRecord& ring : full) {
        passed *= 1.0f - static_cast<float>(ring.blendParam) / 255.0f;
    }
    const std::vector<kit::DrawRecord> light = ringsAt20(DrawnIn(Setting::Light, *World().pLockOn));
    ASSERT_EQ(light.size(), 1u);
    EXPECT_NEAR(light[0].blendParam, 255.0f * (1.0f - passed), 1.0f);
    EXPECT_EQ(light[0].x1, full[0].x1);
    EXPECT_EQ(light[0].color, full[0].color);
}

// The locks beyond an enemy's first draw their own rings and keep the opacity they worked up to;
// light leaves it where full does.
TEST_F(LightLookTest, ALocksWorkingOpacityIsTheSameInBothLooks) {
    LockedAndSettled(kLargeGreen);
    std::vector<float> full, light;
    DrawnIn(Setting::Full, *World().pLockOn);
    for (const CLockOn* lock : Locks()) {
        full.push_back(lock->fAlpha);
    }
    DrawnIn(Setting::Light, *World().pLockOn);
    for (const CLockOn* lock : Locks()) {
        light.push_back(lock->fAlpha);
    }
    ASSERT_EQ(full.size(), 4u);
    EXPECT_EQ(light, full);
    EXPECT_EQ(full[3], 255.0f); // fifteen steps of 17
}

// While they converge, the rings that have moved differ and light draws each as full does; the ones
// still at the start lie on one another and are drawn once.
TEST_F(LightLookTest, ConvergingRingsThatDifferAreDrawnAsInFull) {
    CEnemy01& enemy = Enemy(440.0f, 300.0f);
    OpenSight();
    AimSightAt(enemy.scrHitPos.x, enemy.scrHitPos.y);
    Frame();
    Frames(3);
    const std::vector<kit::DrawRecord> full =
        Only(DrawnIn(Setting::Full, *World().pLockOn), kit::DrawKind::Circle);
    const std::vector<kit::DrawRecord> light =
        Only(DrawnIn(Setting::Light, *World().pLockOn), kit::DrawKind::Circle);
    ASSERT_EQ(full.size(), 17u); // the marker's two rings and the lock's fifteen
    ASSERT_EQ(light.size(), 7u); // the two, four that have moved, one for the eleven still at the start
    for (size_t i = 1; i <= 4; ++i) {
        const kit::DrawRecord& moved = light[light.size() - i];
        EXPECT_EQ(moved.radius, full[full.size() - i].radius);
        EXPECT_EQ(moved.blendParam, full[full.size() - i].blendParam);
    }
    EXPECT_EQ(light[2].radius, full[2].radius);
    EXPECT_GT(light[2].blendParam, full[12].blendParam);
    // Light draws every ring of the lock-on from fewer pieces; full, from as many as ever.
    for (const kit::DrawRecord& ring : full) {
        EXPECT_FALSE(ring.reduced);
    }
    for (const kit::DrawRecord& ring : light) {
        EXPECT_TRUE(ring.reduced);
    }
}

// A marker's ticks, strokes and triangles: the same lines in both looks, which light asks to be
// drawn as GL lines.
TEST_F(LightLookTest, AMarkersLinesAreTheSameLinesDrawnReducedInLight) {
    LockedAndSettled(kSmallGreen);
    const std::vector<kit::DrawRecord> full =
        Only(DrawnIn(Setting::Full, *World().pLockOn), kit::DrawKind::Line);
    const std::vector<kit::DrawRecord> light =
        Only(DrawnIn(Setting::Light, *World().pLockOn), kit::DrawKind::Line);
    ASSERT_EQ(full.size(), 22u); // twelve ticks, four strokes, two triangles
    ASSERT_EQ(light.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "line " << i);
        EXPECT_FALSE(full[i].reduced);
        EXPECT_TRUE(light[i].reduced);
        EXPECT_EQ(light[i].color, full[i].color);
        EXPECT_EQ(light[i].thickness, 1);
        EXPECT_EQ(light[i].x1, full[i].x1);
        EXPECT_EQ(light[i].y1, full[i].y1);
        EXPECT_EQ(light[i].x2, full[i].x2);
        EXPECT_EQ(light[i].y2, full[i].y2);
    }
}

// Light draws her and her three options from their reduced triangles, full from every one: the
// same models, posed alike, in the same order.
TEST_F(LightLookTest, HerAndHerOptionsAreDrawnFromFewerTrianglesInLight) {
    Hold({kit::Key::C});
    Frames(20);
    const std::vector<kit::DrawRecord> full =
        Only(DrawnIn(Setting::Full, *World().pPlayerList), kit::DrawKind::Model);
    const std::vector<kit::DrawRecord> light =
        Only(DrawnIn(Setting::Light, *World().pPlayerList), kit::DrawKind::Model);
    ASSERT_EQ(full.size(), 4u);
    ASSERT_EQ(light.size(), full.size());
    for (size_t i = 0; i < full.size(); ++i) {
        EXPECT_EQ(light[i].handle, full[i].handle);
        EXPECT_FALSE(full[i].reduced);
        EXPECT_TRUE(light[i].reduced);
    }
}

// Light draws a marker's letters from cells of one picture, each the size of its own letter's.
TEST_F(LightLookTest, LettersComeFromOnePicture) {
    LockedAndSettled(kSmallGreen);
    const std::vector<kit::DrawRecord> full =
        Only(DrawnIn(Setting::Full, *World().pLockOn), kit::DrawKind::ImageRotated);
    const std::vector<kit::DrawRecord> light =
        Only(DrawnIn(Setting::Light, *World().pLockOn), kit::DrawKind::ImageRotated);
    ASSERT_EQ(full.size(), 12u);
    ASSERT_EQ(light.size(), 12u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(full[2 * i].handle, World().hLockOnLetter[i]);
        EXPECT_EQ(full[2 * i + 1].handle, World().hTargetLetter[i]);
        EXPECT_EQ(light[2 * i].handle, World().hLockOnLetterCell[i]);
        EXPECT_EQ(light[2 * i + 1].handle, World().hTargetLetterCell[i]);
    }
    for (size_t i = 0; i < full.size(); ++i) {
        int fw = 0, fh = 0, lw = 0, lh = 0;
        ASSERT_EQ(kit::ImageSize(full[i].handle, &fw, &fh), 0);
        ASSERT_EQ(kit::ImageSize(light[i].handle, &lw, &lh), 0);
        EXPECT_EQ(lw, fw);
        EXPECT_EQ(lh, fh);
        EXPECT_EQ(light[i].x1, full[i].x1);
        EXPECT_EQ(light[i].angle, full[i].angle);
    }
}

// With two markers, full draws each one's letters among its own lines and rings; light draws every
// marker's letters after every line and ring of the list, marker by marker.
TEST_F(LightLookTest, EveryMarkersLettersComeAfterEveryRing) {
    CEnemy01& left = Enemy(420.0f, 300.0f);
    CEnemy01& right = Enemy(460.0f, 300.0f);
    OpenSight();
    AimSightAt(left.scrHitPos.x, left.scrHitPos.y);
    Frame();
    AimSightAt(right.scrHitPos.x, right.scrHitPos.y);
    Frames(40);
    ASSERT_EQ(Markers().size(), 2u);
    auto lettersFirstAndLast = [](const std::vector<kit::DrawRecord>& draws) {
        std::vector<size_t> letters, shapes;
        for (size_t i = 0; i < draws.size(); ++i) {
            (draws[i].kind == kit::DrawKind::ImageRotated ? letters : shapes).push_back(i);
        }
        return std::vector<size_t>{letters.front(), letters.back(), shapes.back(), letters.size()};
    };
    const std::vector<size_t> full = lettersFirstAndLast(DrawnIn(Setting::Full, *World().pLockOn));
    const std::vector<size_t> light = lettersFirstAndLast(DrawnIn(Setting::Light, *World().pLockOn));
    EXPECT_EQ(full[3], 24u);
    EXPECT_EQ(light[3], 24u);
    EXPECT_LT(full[0], full[2]) << "the first marker's letters come before the second marker's rings";
    EXPECT_GT(light[0], light[2]) << "every letter after the last ring";
    const std::vector<kit::DrawRecord> drawn = DrawnIn(Setting::Light, *World().pLockOn);
    EXPECT_EQ(drawn[light[0]].handle, World().hLockOnLetterCell[0]);
    EXPECT_EQ(drawn[light[0] + 12].handle, World().hLockOnLetterCell[0]) << "then the second marker's";
}

// A shower of sparks: light draws those thrown at an even heading, each at the opacity two sparks
// one over the other give, where it flies in full.
TEST_F(LightLookTest, HalfTheSparksEachAsBrightAsTwo) {
    World().pShotSparkList->Clear();
    SeedRand(5);
    for (int i = 0; i < 40; ++i) {
        new CShotSpark({400.0f, 300.0f, 0.5f});
    }
    Frames(3);
    std::vector<const CShotSpark*> even;
    for (const CShotSpark* spark : TasksOf<CShotSpark>(*World().pShotSparkList)) {
        if (static_cast<int>(spark->fAngle) % 2 == 0) {
            even.push_back(spark);
        }
    }
    ASSERT_GT(even.size(), 5u);
    ASSERT_LT(even.size(), 35u);
    const std::vector<kit::DrawRecord> full =
        Only(DrawnIn(Setting::Full, *World().pShotSparkList), kit::DrawKind::ImageRotated);
    const std::vector<kit::DrawRecord> light =
        Only(DrawnIn(Setting::Light, *World().pShotSparkList), kit::DrawKind::ImageRotated);
    ASSERT_EQ(full.size(), 40u);
    ASSERT_EQ(light.size(), even.size());
    for (size_t i = 0; i < even.size(); ++i) {
        EXPECT_EQ(light[i].x1, static_cast<float>(static_cast<int>(even[i]->fPos.x)));
        EXPECT_EQ(light[i].handle, World().hImgSpark[even[i]->Frame]);
        const float a = even[i]->fAlpha / 255.0f;
        EXPECT_NEAR(light[i].blendParam, 255.0f * (1.0f - (1.0f - a) * (1.0f - a)), 1.5f);
    }
}

// A blast scatters the same pieces and draws the same random numbers in both looks; light draws its
// even pieces only, each a quarter larger about its centre.
TEST_F(LightLookTest, EveryOtherPieceOfABlastLargerAndTheSameRandomNumbers) {
    unsigned int after[2] = {0, 0};
    std::vector<kit::DrawRecord> drawn[2];
    std::vector<CBreakEffect*> pieces;
    for (const Setting look : {Setting::Full, Setting::Light}) {
        const int n = look == Setting::Light ? 1 : 0;
        World().pBreakEffectList->Clear();
        World().Effects.Set(look, "the test");
        SeedRand(77);
        CEnemy01& enemy = Enemy(440.0f, 300.0f, 34);
        enemy.fHP = 0.0f;
        World().pEnemyList->Move();
        drawn[n] = Only(DrawnIn(look, *World().pBreakEffectList), kit::DrawKind::Triangle3D);
        after[n] = RandState();
        pieces = TasksOf<CBreakEffect>(*World().pBreakEffectList);
    }
    EXPECT_EQ(after[0], after[1]);
    ASSERT_EQ(pieces.size(), 150u);
    ASSERT_EQ(drawn[0].size(), 150u);
    ASSERT_EQ(drawn[1].size(), 75u);
    for (size_t i = 0; i < drawn[1].size(); ++i) {
        const CBreakEffect& piece = *pieces[2 * i];
        EXPECT_EQ(piece.iPiece, static_cast<int>(2 * i));
        const kit::Vec3& corner = drawn[1][i].a;
        const float distance = std::sqrt((corner.x - piece.fPos.x) * (corner.x - piece.fPos.x) +
                                         (corner.y - piece.fPos.y) * (corner.y - piece.fPos.y) +
                                         (corner.z - piece.fPos.z) * (corner.z - piece.fPos.z));
        EXPECT_NEAR(distance, 1.25f * piece.fSize, 1e-3f);
        EXPECT_EQ(drawn[1][i].blendParam, drawn[0][2 * i].blendParam);
    }
}

// Light draws the same flat grid, and each ray whole for its first stretch, then fading out to
// nothing long before the far end full draws it to.
TEST_F(LightLookTest, GridRaysFadeOutBeforeTheyMeet) {
    auto& grid = *new CBackGround();
    for (int i = 0; i < 20; ++i) {
        grid.Move();
    }
    const std::vector<kit::DrawRecord> full = DrawnIn(Setting::Full, *World().pBackGroundList);
    const std::vector<kit::DrawRecord> light = DrawnIn(Setting::Light, *World().pBackGroundList);
    ASSERT_EQ(full.size(), 440u);
    ASSERT_EQ(light.size(), 840u);
    int fading = 0;
    for (const kit::DrawRecord& line : light) {
        ASSERT_EQ(line.kind, kit::DrawKind::Line3D);
        EXPECT_EQ(line.blendParam, full[0].blendParam);
        EXPECT_LT(line.b.z, grid.fDepth + 1000.0f);
        fading += line.fading ? 1 : 0;
    }
    EXPECT_EQ(fading, 400);
    for (const kit::DrawRecord& line : full) {
        EXPECT_FALSE(line.fading);
    }
}

} // namespace
