// The kit's front on the headless backend: the frame log, blend state, handles and keys.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "KitTestSupport.h"
#include "core/Mixer.h"

namespace kit {
namespace {

using test::HeadlessKit;

// The fixture calls Init with the headless backend before each test and End after it, so the blend
// state, logs and handles start afresh here. Setting the blend adds no record of its own: three
// SetBlend calls and four draws leave four records, each stamped with the mode and parameter in
// force when it was drawn.
TEST_F(HeadlessKit, BlendStateIsCarriedByEveryDrawUntilChanged) {
    SetBlend(BlendMode::Alpha, 128);
    DrawBox(0, 0, 10, 10, MakeColor(255, 0, 0), true);
    DrawLine(0, 0, 5, 5, MakeColor(0, 255, 0));
    SetBlend(BlendMode::None, 0);
    DrawCircle(50, 50, 5, MakeColor(0, 0, 255), false);
    // 999 lies outside the range on purpose: the draw below must carry 255, neither the raw number
    // nor one wrapped to a byte.
    SetBlend(BlendMode::Alpha, 999);
    DrawLine3D({0, 0, 100}, {10, 10, 100}, 0);

    const auto& draws = CurrentFrameLog().draws;
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].blend, BlendMode::Alpha);
    EXPECT_EQ(draws[0].blendParam, 128);
    EXPECT_EQ(draws[1].blend, BlendMode::Alpha);
    EXPECT_EQ(draws[1].blendParam, 128);
    EXPECT_EQ(draws[2].blend, BlendMode::None);
    EXPECT_EQ(draws[3].blendParam, 255) << "the parameter is clamped to 0..255";
    EXPECT_EQ(draws[0].color, 0xFF0000);
    EXPECT_TRUE(draws[0].filled);
}

TEST_F(HeadlessKit, FlipKeepsTheFinishedFrameAndStartsAnEmptyOne) {
    DrawBox(1, 2, 3, 4, 0, false);
    DrawBox(5, 6, 7, 8, 0, false);
    Flip();
    EXPECT_TRUE(CurrentFrameLog().draws.empty());
    ASSERT_EQ(PreviousFrameLog().draws.size(), 2u);
    // The log keeps call order, so index 1 is the second box, whose first corner is (5, 6).
    EXPECT_EQ(PreviousFrameLog().draws[1].x1, 5);

    // A second flip must replace the finished frame, not add to it: one line is left, and the two
    // boxes are gone.
    DrawLine(0, 0, 1, 1, 0);
    Flip();
    ASSERT_EQ(PreviousFrameLog().draws.size(), 1u);
    EXPECT_EQ(PreviousFrameLog().draws[0].kind, DrawKind::Line);
}

TEST_F(HeadlessKit, ClockAdvancesOneFrameTimePerFlip) {
    const int64_t start = NowMicros();
    for (int i = 0; i < 10; ++i)
        Flip();
    // The clock counts flips, not real time: ten frames of 16,800 microseconds make exactly
    // 168,000, however fast the loop runs. That is why the tests can compare times for equality.
    EXPECT_EQ(NowMicros() - start, 168000);
    EXPECT_EQ(ProcessMessages(), 0);
}

TEST_F(HeadlessKit, InvalidHandlesDrawAndPlayNothing) {
    // Odd starting values show whether a failed ImageSize writes to its outputs; it must return -1
    // and leave them as they were.
    int w = 123, h = 456;
    EXPECT_EQ(ImageSize(-1, &w, &h), -1);
    EXPECT_EQ(w, 123);
    // Nothing has been loaded in this test, so even 0 and 7 name nothing, while 1 << 30 is far
    // beyond the handful of handles a table would hold. Each call must check its handle before
    // using it as an index.
    for (int handle : {-1, 0, 7, 1 << 30}) {
        DrawImage(0, 0, handle, true);
        DrawImageRotated(0, 0, 1.0, 0.5, handle, true);
        DrawImageStretched(0, 0, 10, 10, handle, false);
        DrawText(0, 0, "text", 0, handle);
        // DrawTextF takes the font before the colour, while DrawText above takes the colour first
        // and the font last. Both are plain numbers, so take care when turning one call into the
        // other.
        DrawTextF(0, 0, handle, 0, "%d", 5);
        DrawModel(handle);
        PlaySound(handle, PlayType::Once, true);
        StopSound(handle);
        SetSoundVolume(handle, 100);
        SetSoundPan(handle, 100);
        EXPECT_EQ(SoundPlaying(handle), 0);
        EXPECT_TRUE(SoundPath(handle).empty());
        EXPECT_EQ(TextWidth(handle, "abc"), 0);
        DeleteImage(handle);
        DeleteFont(handle);
        DeleteSound(handle);
        // A refused target must leave no SetTarget record either, or the empty draw log checked
        // after the loop would not be empty.
        SetDrawTarget(handle);
    }
    EXPECT_TRUE(CurrentFrameLog().draws.empty());
    EXPECT_TRUE(CurrentFrameLog().sounds.empty());
}

TEST_F(HeadlessKit, DeletedImageHandleStaysInvalid) {
    const int image = LoadImage(test::WriteCoordinatePng("kit_deleted.png", 4, 4));
    ASSERT_GE(image, 0);
    DeleteImage(image);
    // Both size pointers may be null when only the handle's validity is wanted.
    EXPECT_EQ(ImageSize(image, nullptr, nullptr), -1);
    // Loading the same file again must give a new number. If the old one were handed out at once,
    // a stale handle kept by a caller would quietly draw the new picture.
    const int next = LoadImage(test::WriteCoordinatePng("kit_deleted.png", 4, 4));
    EXPECT_NE(next, image);
    DrawImage(0, 0, image, true);
    EXPECT_TRUE(CurrentFrameLog().draws.empty());
}

TEST_F(HeadlessKit, OffScreenTargetIsRecordedOnLaterDraws) {
    const int screen = MakeScreen(32, 16, true);
    ASSERT_GE(screen, 0);
    int w = 0, h = 0;
    ASSERT_EQ(ImageSize(screen, &w, &h), 0);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);

    const int picture = LoadImage(test::WriteCoordinatePng("kit_target.png", 4, 4));
    SetDrawTarget(picture); // a loaded picture is no draw target
    SetDrawTarget(screen);
    ClearScreen();
    DrawBox(0, 0, 4, 4, 0, true);
    SetDrawTarget(kBackBuffer);
    DrawImage(10, 20, screen, true);

    const auto& draws = CurrentFrameLog().draws;
    // The five records are SetTarget, Clear, Box, SetTarget and Image. The refused switch to the
    // loaded picture adds none, which is why the first record already names the screen.
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_EQ(draws[0].kind, DrawKind::SetTarget);
    EXPECT_EQ(draws[0].handle, screen);
    EXPECT_EQ(draws[1].kind, DrawKind::Clear);
    EXPECT_EQ(draws[1].target, screen);
    EXPECT_EQ(draws[2].target, screen);
    EXPECT_EQ(draws[3].handle, kBackBuffer);
    // Drawing the off-screen image puts its handle in the record's handle and the place it is
    // drawn to in target; the two must not be confused.
    EXPECT_EQ(draws[4].target, kBackBuffer);
    EXPECT_EQ(draws[4].handle, screen);
}

// A cell shares its image's pixels and draws as an image of its own size; it is refused outside the
// image, is no draw target even when its image is one, and keeps drawing when its image is deleted.
TEST_F(HeadlessKit, ACellOfAnImageDrawsWithoutBeingADrawTarget) {
    const int screen = MakeScreen(40, 10, true);
    ASSERT_GE(screen, 0);
    const int cell = DeriveImage(screen, 12, 2, 8, 6);
    ASSERT_GE(cell, 0);
    int w = 0, h = 0;
    ASSERT_EQ(ImageSize(cell, &w, &h), 0);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 6);
    // The image is 40x10. 33 + 8 = 41 runs over the right edge and 5 + 6 = 11 over the bottom; the
    // others start left of the image, have no width, or have a negative height.
    for (auto [x, y, cw, ch] :
         {std::array{33, 0, 8, 6}, {0, 5, 8, 6}, {-1, 0, 4, 4}, {0, 0, 0, 4}, {0, 0, 4, -2}}) {
        EXPECT_EQ(DeriveImage(screen, x, y, cw, ch), -1) << x << "," << y << " " << cw << "x" << ch;
    }
    EXPECT_EQ(DeriveImage(-1, 0, 0, 1, 1), -1);
    // The rectangle is measured within the cell, not within the screen it came from, so 8x6 at (0,
    // 0) just fits.
    EXPECT_GE(DeriveImage(cell, 0, 0, 8, 6), 0) << "a cell of a cell, the whole of it";

    SetDrawTarget(cell);
    DrawBox(0, 0, 2, 2, 0, true);
    // One record, the box: the refused SetDrawTarget logged nothing and left the back buffer as
    // the target.
    ASSERT_EQ(CurrentFrameLog().draws.size(), 1u);
    EXPECT_EQ(CurrentFrameLog().draws[0].target, kBackBuffer) << "a cell would take draws meant for the rest";

    // The cell must hold on to the shared pixels itself, as its parent's handle is gone before the
    // cell is drawn and measured again.
    DeleteImage(screen);
    DrawImageRotated(100, 100, 1.0, 0.5, cell, true);
    ASSERT_EQ(CurrentFrameLog().draws.size(), 2u);
    EXPECT_EQ(CurrentFrameLog().draws[1].handle, cell);
    EXPECT_EQ(ImageSize(cell, &w, &h), 0);
}

// A fading line is logged as a 3D line that fades; an ordinary one does not.
TEST_F(HeadlessKit, AFadingLineIsAThreeDLineMarkedFading) {
    DrawLine3D({0, 0, 100}, {10, 10, 200}, MakeColor(0, 127, 127));
    DrawLine3DFading({0, 0, 200}, {10, 10, 300}, MakeColor(0, 127, 127));
    const auto& draws = CurrentFrameLog().draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].kind, DrawKind::Line3D);
    EXPECT_FALSE(draws[0].fading);
    EXPECT_EQ(draws[1].kind, DrawKind::Line3D);
    EXPECT_TRUE(draws[1].fading);
    EXPECT_EQ(draws[1].b.z, 300);
}

// A reduced circle is logged as the same circle marked reduced.
TEST_F(HeadlessKit, AReducedCircleOrLineIsTheSameShapeMarkedReduced) {
    DrawCircle(100, 120, 90, MakeColor(255, 0, 0), false, 1);
    DrawCircleReduced(100, 120, 90, MakeColor(255, 0, 0), false, 1);
    DrawLine(10, 20, 300, 40, MakeColor(0, 255, 0), 1);
    DrawLineReduced(10, 20, 300, 40, MakeColor(0, 255, 0));
    const auto& draws = CurrentFrameLog().draws;
    ASSERT_EQ(draws.size(), 4u);
    // Draws come in pairs, the ordinary one at the even index and its reduced twin right after it.
    // A shape added above needs both calls in that order.
    for (size_t i = 0; i < draws.size(); i += 2) {
        SCOPED_TRACE(testing::Message() << "draws " << i << " and " << i + 1);
        EXPECT_FALSE(draws[i].reduced);
        EXPECT_TRUE(draws[i + 1].reduced);
        DrawRecord unmarked = draws[i + 1];
        unmarked.reduced = false;
        EXPECT_EQ(unmarked.kind, draws[i].kind);
        EXPECT_EQ(unmarked.color, draws[i].color);
        EXPECT_EQ(unmarked.radius, draws[i].radius);
        EXPECT_EQ(unmarked.x1, draws[i].x1);
        EXPECT_EQ(unmarked.y1, draws[i].y1);
        EXPECT_EQ(unmarked.x2, draws[i].x2);
        EXPECT_EQ(unmarked.y2, draws[i].y2);
        // DrawLineReduced was called without a thickness, so this also fixes its default at 1, the
        // value passed to the ordinary line.
        EXPECT_EQ(unmarked.thickness, draws[i].thickness);
    }
}

TEST_F(HeadlessKit, MakeScreenRefusesSillySizes) {
    // Each side is tested alone: zero, negative and 1 << 20 (1,048,576) are refused even when the
    // other side is fine.
    for (auto [w, h] : {std::pair{0, 10}, {10, 0}, {-5, 5}, {1 << 20, 4}, {4, 1 << 20}}) {
        EXPECT_EQ(MakeScreen(w, h, true), -1) << w << "x" << h;
    }
}

TEST_F(HeadlessKit, KeyOverrideAnswersFromTheMask) {
    EXPECT_FALSE(KeyDown(Key::Z));
    SetKeyOverride(true);
    // Bit n of the mask stands for the key numbered n, so a 32-bit mask has room only for keys
    // numbered below 32.
    SetOverrideKeys((1u << static_cast<int>(Key::Z)) | (1u << static_cast<int>(Key::Keypad9)));
    EXPECT_TRUE(KeyDown(Key::Z));
    EXPECT_TRUE(KeyDown(Key::Keypad9));
    EXPECT_FALSE(KeyDown(Key::X));
    // Count is one past the last key and must answer false rather than test a bit of the mask.
    EXPECT_FALSE(KeyDown(Key::Count));
    // DeviceKeys reports the real keyboard even while the override answers KeyDown, so the
    // overriding keys must not show up in it.
    EXPECT_EQ(DeviceKeys(), 0u);
    SetKeyOverride(false);
    EXPECT_FALSE(KeyDown(Key::Z));
}

// A plain TEST without the fixture: the names must work with no kit initialised.
TEST(KitKeys, NamesRoundTripAndUnknownNamesAreRefused) {
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        const char* name = KeyName(static_cast<Key>(i));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(KeyFromName(name), static_cast<Key>(i));
    }
    EXPECT_EQ(KeyName(Key::Count), nullptr);
    EXPECT_STREQ(KeyName(Key::Keypad2), "Keypad2");
    // Count doubles as the answer for "no such key", so callers must compare with it before using
    // the result. Names have to match exactly.
    EXPECT_EQ(KeyFromName("left"), Key::Count);
    EXPECT_EQ(KeyFromName(""), Key::Count);
}

TEST(KitColors, MakeColorPacksAndClamps) {
    EXPECT_EQ(MakeColor(0x12, 0x34, 0x56), 0x123456);
    // Each channel is clamped on its own before packing: 300 becomes 255 and -4 becomes 0, giving
    // 0xFF00FF. Without the clamp the extra bits would spill into the neighbouring channels.
    EXPECT_EQ(MakeColor(300, -4, 255), 0xFF00FF);
}

// A mono 16-bit WAV of `frames` samples of a square wave at 44.1 kHz.
std::string WriteWav(const std::string& name, int frames) {
    // 44 bytes of header, then two bytes a sample: 4410 samples make 8,864 bytes.
    std::vector<uint8_t> bytes(44 + static_cast<size_t>(frames) * 2, 0);
    // WAV numbers are little-endian, so the low byte goes first whatever the host's order: 44100
    // (0xAC44) is written as 44 AC 00 00.
    auto put = [&](size_t at, uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    };
    auto tag = [&](size_t at, const char* text) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<uint8_t>(text[i]);
    };
    tag(0, "RIFF");
    // The RIFF size leaves out the eight bytes of the tag and the size itself, hence 36 rather
    // than 44 plus the samples.
    put(4, 36 + frames * 2, 4);
    tag(8, "WAVE");
    tag(12, "fmt ");
    put(16, 16, 4);
    put(20, 1, 2); // PCM
    put(22, 1, 2); // mono
    put(24, 44100, 4);
    put(28, 44100 * 2, 4);
    put(32, 2, 2);
    put(34, 16, 2);
    tag(36, "data");
    put(40, frames * 2, 4);
    // The sign changes every 50 samples, so a full wave is 100 samples, or 441 Hz. The cast keeps
    // the two's complement bits: -8000 is stored as 0xE0C0.
    for (int i = 0; i < frames; ++i)
        put(44 + i * 2, static_cast<uint16_t>((i / 50) % 2 ? 8000 : -8000), 2);
    const std::string path = ::testing::TempDir() + name;
    FILE* file = std::fopen(path.c_str(), "wb");
    EXPECT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

TEST_F(HeadlessKit, SoundCallsAreLoggedAndTheMixerRunsWithTheFlips) {
    const int sound = LoadSound(WriteWav("kit_beep.wav", 4410), 2);
    ASSERT_GE(sound, 0);
    SetSoundVolume(sound, 200);
    SetSoundPan(sound, -100);
    PlaySound(sound, PlayType::Once, true);
    const auto& sounds = CurrentFrameLog().sounds;
    // Loading logs nothing; the three events are the volume, pan and play calls in the order they
    // were made.
    ASSERT_EQ(sounds.size(), 3u);
    EXPECT_EQ(sounds[0].kind, SoundEventKind::Volume);
    EXPECT_EQ(sounds[0].value, 200);
    EXPECT_EQ(sounds[1].kind, SoundEventKind::Pan);
    EXPECT_EQ(sounds[1].value, -100);
    EXPECT_EQ(sounds[2].kind, SoundEventKind::Play);
    EXPECT_EQ(sounds[2].sound, sound);
    EXPECT_EQ(sounds[2].value, 0);
    EXPECT_EQ(SoundPlaying(sound), 1);

    // A tenth of a second lasts six frames of 16.8 ms.
    for (int i = 0; i < 5; ++i)
        Flip();
    EXPECT_EQ(SoundPlaying(sound), 1);
    Flip();
    EXPECT_EQ(SoundPlaying(sound), 0);
    EXPECT_TRUE(CurrentFrameLog().sounds.empty());
}

// Held, the flips leave a sound where it is and only skips move it; a skipped frame starts a new
// frame log as a flip does but leaves the clock alone; a saved state puts the sound back.
TEST_F(HeadlessKit, HeldSoundMovesOnlyBySkipsAndASavedStateComesBack) {
    const int sound = LoadSound(WriteWav("kit_held.wav", 4410), 2);
    ASSERT_GE(sound, 0);
    // Taken before anything plays, so restoring it later must bring back silence.
    const int start = SaveSoundState();
    PlaySound(sound, PlayType::Once, true);
    HoldSound(true);
    const int64_t clock = NowMicros();
    for (int i = 0; i < 10; ++i)
        Flip();
    EXPECT_EQ(SoundPlaying(sound), 1) << "ten flips held, and the tenth of a second has not gone by";
    // The sound was loaded with two voices, so this second play runs beside the first instead of
    // cutting it off.
    PlaySound(sound, PlayType::Once, true);
    SkipFrame();
    EXPECT_EQ(NowMicros(), clock + 168000);
    EXPECT_TRUE(CurrentFrameLog().sounds.empty());
    // Only the second play is here; the first was logged ten flips ago and its frame has long been
    // dropped.
    ASSERT_EQ(PreviousFrameLog().sounds.size(), 1u);
    // Five frames are 84 ms of the 100 ms sound. Had SkipFrame moved the voices too, they would
    // stand at 100.8 ms and the next check would fail.
    SkipSound(0.0168f * 5);
    EXPECT_EQ(SoundPlaying(sound), 1);
    SkipSound(0.0168f);
    EXPECT_EQ(SoundPlaying(sound), 0) << "both voices have played their 4410 samples";
    RestoreSoundState(start);
    EXPECT_EQ(SoundPlaying(sound), 0);
    PlaySound(sound, PlayType::Once, true);
    const int playing = SaveSoundState();
    StopSound(sound);
    RestoreSoundState(playing);
    EXPECT_EQ(SoundPlaying(sound), 1);
    DeleteSoundState(playing);
    RestoreSoundState(playing); // a deleted state restores nothing
    DeleteSoundState(-1);
    HoldSound(false);
    for (int i = 0; i < 6; ++i)
        Flip();
    EXPECT_EQ(SoundPlaying(sound), 0);
}

// The player's volumes changed while the game runs reach the sounds at once: an effect at effects
// volume 0 mixes silent, a track at music volume 0 too, each without touching the other.
TEST_F(HeadlessKit, VolumesSetWhileRunningTakeEffectAtOnce) {
    const int effect = LoadSound(WriteWav("kit_effect.wav", 4410), 1);
    const int track = LoadSound(WriteWav("kit_track.wav", 4410), 1);
    ASSERT_GE(effect, 0);
    ASSERT_GE(track, 0);
    // Only the track changes group; the effect stays in the default one, which follows the second
    // argument of SetVolumes, while music follows the first.
    SetSoundGroup(track, SoundGroup::Music);
    // Pulls 512 stereo frames straight from the mixer, with no flip in between, so a volume change
    // has to show in the very next mix. The sound is stopped afterwards so that it neither adds to
    // the next peak nor holds its only voice.
    const auto peakOf = [](int sound) {
        PlaySound(sound, PlayType::Once, true);
        std::vector<float> mix(2 * 512);
        core::Sounds().MixFloat(mix.data(), 512);
        StopSound(sound);
        float peak = 0.0f;
        for (float sample : mix)
            peak = std::max(peak, std::abs(sample));
        return peak;
    };
    const float effectFull = peakOf(effect), trackFull = peakOf(track);
    // The floor makes sure both sounds are heard at first; otherwise the comparisons below could
    // match silence with silence.
    EXPECT_GT(effectFull, 1000.0f);
    EXPECT_GT(trackFull, 1000.0f);
    SetVolumes(100, 0);
    EXPECT_EQ(peakOf(effect), 0.0f);
    EXPECT_FLOAT_EQ(peakOf(track), trackFull);
    SetVolumes(0, 100);
    EXPECT_EQ(peakOf(track), 0.0f);
    EXPECT_FLOAT_EQ(peakOf(effect), effectFull);
    SetVolumes(50, 50);
    EXPECT_LT(peakOf(effect), effectFull);
    EXPECT_GT(peakOf(effect), 0.0f);
}

// Without a window the screen's mode is only kept, and no keyboard has keys to name; a replay's
// override names the key instead.
TEST_F(HeadlessKit, FullScreenIsKeptAndThePressedKeyComesFromTheOverride) {
    EXPECT_FALSE(FullScreen());
    SetFullScreen(true);
    EXPECT_TRUE(FullScreen());
    SetFullScreen(false);
    EXPECT_FALSE(FullScreen());
    EXPECT_EQ(KeyPressedName(), "");
    // The name is stored even while the override is off and shows once it is turned on below.
    SetOverrideKeyPressed("Left Shift");
    EXPECT_EQ(KeyPressedName(), "") << "only while overriding";
    SetKeyOverride(true);
    EXPECT_EQ(KeyPressedName(), "Left Shift");
    SetOverrideKeyPressed("");
    EXPECT_EQ(KeyPressedName(), "");
    SetKeyOverride(false);
}

// A file that won't load is said once, in one line naming it and what is done without it, however
// often the game asks for it.
TEST_F(HeadlessKit, AFileThatWontLoadIsSaidOnceInOneLine) {
    const std::string dir = ::testing::TempDir();
    const std::string cut = test::WriteCoordinatePng("kit_said_cut.png", 8, 8);
    // Half a file still exists and is not empty, so the failure has to come from decoding. The 2x1
    // grid of 4x4 cells asked of it would fit an 8x8 picture, which rules out the size message.
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    const std::string small = test::WriteCoordinatePng("kit_said_small.png", 8, 8);
    const std::string noise = WriteWav("kit_said_noise.wav", 100);
    // Twenty bytes keep the RIFF and WAVE tags but cut off the format fields and every sample.
    std::filesystem::resize_file(noise, 20);
    const std::string empty = dir + "kit_said_empty.wav";
    std::fclose(std::fopen(empty.c_str(), "wb"));
    const std::string missing = dir + "kit_said_missing.png";
    int cells[4];
    // The loaders capture the paths and cells by reference, so they may run only while this test's
    // locals live.
    const struct {
        std::string path;
        std::function<int()> load;
        std::string said; // after the path
    } cases[] = {
        {missing, [&] { return LoadImage(missing); }, " is missing; it draws nothing"},
        {cut, [&] { return LoadImageGrid(cut, 2, 2, 1, 4, 4, cells); },
         " is damaged or not a PNG picture; it draws nothing"},
        {small, [&] { return LoadImageGrid(small, 4, 4, 1, 8, 8, cells); },
         " is 8x8, too small for its 4 cells of 8x8; they draw nothing"},
        {noise, [&] { return LoadSound(noise, 1); },
         " is damaged or not a WAV or Ogg Vorbis sound; it plays nothing"},
        {empty, [&] { return LoadSound(empty, 1); }, " is empty; it plays nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(c.load(), -1);
        // The second load must fail just as the first did but print nothing: the whole of stderr
        // is compared with a single line, so a repeat or any other output fails the test.
        EXPECT_EQ(c.load(), -1);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "kit: " + c.path + c.said + "\n");
    }
}

TEST_F(HeadlessKit, ScreenshotIsRefusedWithoutPixels) {
    EXPECT_EQ(RequestScreenshot(::testing::TempDir() + "none.png"), -1);
}

TEST_F(HeadlessKit, DrawTextFFormatsLongTextCompletely) {
    const int font = CreateFont("", 12, -1, FontType::Plain);
    ASSERT_GE(font, 0);
    // A thousand letters are meant to outgrow a modest fixed buffer, so a cut-off text would show
    // in the comparison below.
    const std::string longWord(1000, 'w');
    DrawTextF(5, 585, font, 0xFFFFFF, "FPS=%0.1f OneFrameTime=%0.1f[ms] %s", 59.94, 16.8, longWord.c_str());
    const auto& draws = CurrentFrameLog().draws;
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].kind, DrawKind::Text);
    EXPECT_EQ(draws[0].text, "FPS=59.9 OneFrameTime=16.8[ms] " + longWord);
    EXPECT_EQ(draws[0].x1, 5);
    EXPECT_EQ(draws[0].y1, 585);
}

TEST(KitMatrices, RotationsTurnAxesTheLeftHandedWay) {
    struct Case {
        Matrix matrix;
        Vec3 from, to;
    };
    const float quarter = 1.5707964f;
    // The axis of length 2 must turn just like a unit one, so it has to be normalised. The last
    // case fixes the order of a product: the left matrix acts first, taking +y to +z by X and then
    // +z to +x by Y. The other way round, +y would end at +z.
    const Case cases[] = {
        {RotationXMatrix(quarter), {0, 1, 0}, {0, 0, 1}},
        {RotationYMatrix(quarter), {0, 0, 1}, {1, 0, 0}},
        {RotationZMatrix(quarter), {1, 0, 0}, {0, 1, 0}},
        {RotationAxisMatrix({2, 0, 0}, quarter), {0, 1, 0}, {0, 0, 1}},
        {RotationAxisMatrix({0, 0, 1}, quarter), {1, 0, 0}, {0, 1, 0}},
        {MultiplyMatrix(RotationXMatrix(quarter), RotationYMatrix(quarter)), {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        const Vec3 v = TransformVector(c.from, c.matrix);
        // The float quarter turn is not exactly half of pi, so its cosine is about 4e-8 rather
        // than 0; hence a tolerance instead of equality.
        EXPECT_NEAR(v.x, c.to.x, 1e-6f);
        EXPECT_NEAR(v.y, c.to.y, 1e-6f);
        EXPECT_NEAR(v.z, c.to.z, 1e-6f);
    }
}

} // namespace
} // namespace kit
