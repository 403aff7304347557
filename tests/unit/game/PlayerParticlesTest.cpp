// The hit flash and its burst, the debris and the exhaust.
#include <cmath>
#include <vector>

#include "PlayerFixture.h"
#include "player/PlayerCrash.h"
#include "player/PlayerCrashDebris.h"
#include "player/PlayerEffect.h"

namespace {

// Steps the hit flash, debris and exhaust frame by frame and compares counts, positions, fading
// and draw calls with numbers worked out from a fixed step of 0.0168 s. Flash and debris share the
// crash list, and exhaust has a list of its own. A particle joins its list on creation and leaves
// it when spent, so the count of a list tells how long one lived. A pointer to a particle is
// treated as good until the frame that removes it, so its values are read before that frame.
constexpr float kDt = 0.0168f;

class PlayerParticlesTest : public PlayerFixture {
protected:
    // Counts the whole crash list, so a flash that has not burst yet counts as one.
    static int Debris() { return g_pWorld->pPlayerCrashList->Count(); }
};

// The flash swings back for 0.2 s, then bursts once into exactly a hundred pieces, with the hit
// sound only when sound is on.
TEST_F(PlayerParticlesTest, FlashBurstsOnceIntoAHundredPieces) {
    for (int soundOn = 0; soundOn <= 1; ++soundOn) {
        SCOPED_TRACE(soundOn == 1 ? "sound on" : "sound off");
        World().SoundOn = soundOn;
        World().hSeMyShipHit = MakeSound("hit" + std::to_string(soundOn));
        CPlayer& player = SpawnAfterEntry();
        auto* flash = new CPlayerCrash(&player);
        EXPECT_FLOAT_EQ(flash->fAngle, 240.0f);
        Frame();
        EXPECT_FLOAT_EQ(flash->fAngle, -40.0f);
        Frames(11); // fTime is now 12 frames, just past 0.2 s
        EXPECT_EQ(Debris(), 1);
        // The first frame sets -40 and the other eleven decay it: e to the power -1.848 is about
        // 0.158, which leaves about -6.3.
        EXPECT_NEAR(flash->fAngle, -40.0f * std::exp(-10.0f * 11 * kDt), 1e-4f);
        EXPECT_FLOAT_EQ(flash->scrPos.x, player.scrHitPos.x);
        Frame();
        EXPECT_EQ(Debris(), 100);
        EXPECT_EQ(CountSounds(kit::PreviousFrameLog(), kit::SoundEventKind::Play, World().hSeMyShipHit),
                  soundOn);
        for (CTask* t = World().pPlayerCrashList->pSentinel->pNext; t != World().pPlayerCrashList->pSentinel;
             t = t->pNext) {
            // The cast is unchecked and holds because the flash has left the list by now, so the
            // hundred entries are all debris.
            const auto& piece = static_cast<const CPlayerCrashDebris&>(*t);
            // Around her hit point, before moving out at 50 to 100 units per second.
            EXPECT_LT(std::hypot(piece.fPos.x - player.fHitPos.x, piece.fPos.y - player.fHitPos.y),
                      15.0f + 100.0f * kDt + 1e-3f);
            EXPECT_FLOAT_EQ(piece.fPos.z, 380.0f);
        }
        World().ClearAllButSystem();
    }
}

TEST_F(PlayerParticlesTest, DebrisSlowsFadesAndDropsOutBelowThePicture) {
    const struct {
        float y;
        int moves; // until it is gone
    } cases[] = {{300.0f, 60}, {100.0f, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        auto* piece = new CPlayerCrashDebris(400.0f, c.y, 999.0f);
        EXPECT_GE(piece->fSize, 2.0f);
        EXPECT_LT(piece->fSize, 4.0f);
        EXPECT_GE(piece->fSpeed, 50.0f);
        EXPECT_LT(piece->fSpeed, 100.0f);
        EXPECT_FLOAT_EQ(piece->fPos.z, 380.0f);
        int lived = 0;
        // Sampled before each frame, because the piece must not be read once a frame has removed
        // it. The last sample is therefore the speed it entered its final frame with.
        float slowest = piece->fSpeed;
        while (Debris() > 0 && lived < 200) {
            slowest = piece->fSpeed;
            Frame();
            ++lived;
        }
        EXPECT_EQ(lived, c.moves);
        if (c.moves > 1) {
            EXPECT_FLOAT_EQ(slowest, 20.0f);
        }
    }
}

TEST_F(PlayerParticlesTest, DebrisIsAnEquilateralTriangleThatKeepsItsShapeWhileTumbling) {
    auto* piece = new CPlayerCrashDebris(400.0f, 300.0f, 0.0f);
    const float size = piece->fSize;
    for (int frame = 0; frame < 30; ++frame) {
        for (int i = 0; i < 3; ++i) {
            const kit::Vec3& a = piece->fLocal[i];
            const kit::Vec3& b = piece->fLocal[(i + 1) % 3];
            EXPECT_NEAR(std::hypot(a.x, a.y, a.z), size, 1e-3f);
            // Corners at distance r from the centre of an equilateral triangle are r times the
            // square root of 3 apart, so a size of 3 gives sides of about 5.2.
            EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y, a.z - b.z), size * std::sqrt(3.0f), 1e-3f);
            EXPECT_FLOAT_EQ(piece->fVertex[i].x, piece->fPos.x + a.x);
        }
        EXPECT_NEAR(piece->fSpin, 0.2f * kDt * frame, 1e-5f);
        Frame();
    }
}

TEST_F(PlayerParticlesTest, ExhaustWaitsAFrameThenDriftsLeftAndFades) {
    auto* puff = new CPlayerEffect(400.0f, 300.0f, 999.0f, 45.0f);
    EXPECT_FLOAT_EQ(puff->fPos.z, 400.0f);
    EXPECT_LE(puff->fVel[0], -15.0f);
    EXPECT_GT(puff->fVel[0], -30.0f);
    Frame();
    EXPECT_FLOAT_EQ(puff->fPos.x, 400.0f);
    EXPECT_FLOAT_EQ(puff->fAlpha, 255.0f);
    // Taken before the frame, so the expected step uses the velocity the puff has when that frame
    // starts.
    const float drift = puff->fVel[0];
    Frame();
    EXPECT_NEAR(puff->fPos.x, 400.0f + drift * kDt, 1e-4f);
    EXPECT_FLOAT_EQ(puff->fPos.y, 300.0f);
    int lived = 2;
    while (World().pPlayerEffectList->Count() > 0 && lived < 200) {
        Frame();
        ++lived;
    }
    // 255 / 340 is 0.75 s, or 44.6 steps of 0.0168 s, so fading takes 45 frames and the standing
    // frame makes 46.
    EXPECT_EQ(lived, 46); // a frame standing, then 255 / 340 per second
}

TEST_F(PlayerParticlesTest, ParticlesDrawTranslucentTriangles) {
    new CPlayerCrashDebris(400.0f, 300.0f, 0.0f);
    new CPlayerEffect(400.0f, 300.0f, 0.0f, 0.0f);
    // Ten frames take the exhaust past its standing frame, so both particles have begun to fade
    // and their blend values are below 255.
    Frames(10);
    std::vector<kit::Color> colours;
    for (const kit::DrawRecord& draw : kit::PreviousFrameLog().draws) {
        if (draw.kind == kit::DrawKind::Triangle3D) {
            EXPECT_EQ(draw.blend, kit::BlendMode::Alpha);
            EXPECT_TRUE(draw.filled);
            EXPECT_LT(draw.blendParam, 255);
            colours.push_back(draw.color);
        }
    }
    // The exhaust list is drawn before the crash list.
    EXPECT_EQ(colours, (std::vector<kit::Color>{kit::MakeColor(255, 255, 255), kit::MakeColor(255, 127, 0)}));
}

// Every heroine emits three exhaust particles every other frame at 60 Hz, from the same random
// sequence after the same seed.
TEST_F(PlayerParticlesTest, HeroineExhaustRepeatsFromTheSameSeed) {
    std::vector<float> first;
    for (int run = 0; run < 2; ++run) {
        // Seeding comes before she is created, so both runs draw from the same point of the
        // sequence throughout her life.
        SeedRand(5);
        Spawn();
        Frames(4);
        std::vector<float> xs;
        for (CTask* t = World().pPlayerEffectList->pSentinel->pNext;
             t != World().pPlayerEffectList->pSentinel; t = t->pNext) {
            // These are heights: exhaust drifts left without changing y, so y still shows where
            // each particle was born.
            xs.push_back(static_cast<const CPlayerEffect&>(*t).fPos.y);
        }
        EXPECT_EQ(xs.size(), 3u);
        if (run == 0) {
            first = xs;
        } else {
            EXPECT_EQ(xs, first);
        }
        World().ClearAllButSystem();
    }
}

} // namespace
