// The ending's timeline: the fade from the stage, the headings, the credit rows and the pictures on
// their times and along their courses, Z to skip, the music faded out and the title after 88.5 s,
// and the stage script's two lines that start it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "EndingFixture.h"
#include "app/HiScoreFile.h"
#include "flow/ScriptCreators.h"
#include "scene/CreditRows.h"

namespace {

// Drives the ending by creating its tasks directly, or through the script lines that start it,
// then steps the game with Frame() and reads the results back from the world's lists, clocks and
// draw log. Times are checked in seconds while the game moves in whole frames, so tolerances allow
// for about a frame of overshoot. All the tests act on the one World(), so a test that loops over
// cases must let the lists empty or clear the world before the next case starts.
class EndingTest : public EndingFixture {
protected:
    float Dt() const { return World().OneFrameTime; }

    // Texts or pictures made on the frame just run: a single frame old.
    template <typename T> static std::vector<T*> JustReleased(const std::vector<T*>& all) {
        std::vector<T*> fresh;
        for (T* item : all) {
            // An item is one frame old after the frame that made it and two frames old after the
            // next. A limit of 1.5 frames separates the two without a close float comparison, so
            // an item is picked up on one frame only.
            if (item->fTime <= World().OneFrameTime * 1.5f) {
                fresh.push_back(item);
            }
        }
        return fresh;
    }

    // The text or picture released on the frame just run, by its row or picture number.
    static CEndingStr* JustReleasedText(int row) {
        for (CEndingStr* text : JustReleased(Texts())) {
            // Matched by content, not by pointer. Rows come 1.6 s apart, so a repeated text, such
            // as an empty row, cannot be confused with an earlier one, which is no longer fresh.
            if (std::strcmp(text->szText, CreditRows[row]) == 0) {
                return text;
            }
        }
        return nullptr;
    }
    static CEndingPct* JustReleasedPicture(int kind) {
        for (CEndingPct* picture : JustReleased(Pictures())) {
            if (picture->iKind == kind) {
                return picture;
            }
        }
        return nullptr;
    }

    // Gives -1 when the file cannot be read, so a score that was not saved fails the comparison
    // instead of passing as 0.
    static int SavedScore(const std::string& path) {
        int value = 0;
        return CHiScoreFile(path, "").Read(&value) ? value : -1;
    }

    // Searches the log of the frame that has just finished, so call it after Frame(). Coordinates
    // are compared exactly; a caller must pass them as drawn, already cut to whole pixels where
    // the drawing does that.
    static bool Drew(kit::DrawKind kind, int handle, float x, float y) {
        for (const kit::DrawRecord& draw : kit::PreviousFrameLog().draws) {
            if (draw.kind == kind && draw.handle == handle && draw.x1 == x && draw.y1 == y) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(EndingTest, StartsOnBlackWithTheEndingMusicAndSavesTheHighScore) {
    World().HiScore = 234567;
    // Another tune plays first, so that BgmNo 0 below can only come from the ending.
    World().PlayBgm(2);
    CreateScriptEnding(); // the stage's ending line

    EXPECT_EQ(World().BgmNo, 0);
    // No frame has run since the ending was made, so its sound is still in the current log; the
    // black image below is read from the previous log, after Frame().
    EXPECT_EQ(CountSounds(kit::CurrentFrameLog(), kit::SoundEventKind::Play, World().hBgm[0]), 1);
    EXPECT_EQ(SavedScore(ScorePath()), 234567) << "saved as the ending begins, not only at exit";
    Frame();
    EXPECT_TRUE(Drew(kit::DrawKind::Image, World().hImgBlack, 0.0f, 0.0f));
}

// Every release is checked against the clock it came on: the first frame whose clock, before the
// frame, has passed the release time.
TEST_F(EndingTest, HeadingsRowsAndPicturesComeOnTheirTimes) {
    CEnding& ending = *new CEnding();
    int rowsSeen = 0, picturesSeen = 0;
    // Ending() is asked first, so that the reference is not read once the ending is gone.
    while (Ending() != nullptr && ending.fPictTime <= CEnding::kLength) {
        const float creditBefore = ending.fCreditTime;
        const float pictBefore = ending.fPictTime;
        Frame();
        for (int k = 0; k < kCreditRowCount; ++k) {
            // Both headings are due at 1 s. The rows follow from k = 2: 12.5 + 3.2 = 15.7 s, then
            // 17.3 s and so on.
            const float due = k < 2 ? 1.0f : 12.5f + 1.6f * static_cast<float>(k);
            // True on one frame per row. With a frame of 0.0168 s and a row due at 15.7, a clock
            // of 15.71 matches because the frame before stood at 15.693; the next, at 15.727, does
            // not.
            if (creditBefore > due && creditBefore - Dt() <= due) {
                SCOPED_TRACE("row " + std::to_string(k));
                const CEndingStr* text = JustReleasedText(k);
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(text->iKind, k < 2 ? k : CEndingStr::kCreditRow);
                ++rowsSeen;
            }
        }
        for (int k = 0; k < CEndingPct::kPictures; ++k) {
            // Pictures run on their own clock: number 0 at 14.2 s, number 1 at 26.2 s, number 2 at
            // 38.2 s.
            const float due = 14.2f + 12.0f * static_cast<float>(k);
            if (pictBefore > due && pictBefore - Dt() <= due) {
                SCOPED_TRACE("picture " + std::to_string(k));
                EXPECT_NE(JustReleasedPicture(k), nullptr);
                ++picturesSeen;
            }
        }
    }
    // The checks in the loop run only when a due time is reached, so the counts catch an ending
    // that stops too early.
    EXPECT_EQ(rowsSeen, kCreditRowCount) << "empty rows still rise, keeping the spacing";
    EXPECT_EQ(picturesSeen, CEndingPct::kPictures);
}

TEST_F(EndingTest, HeadingsFadeInAtTheCentreHoldAndFadeOut) {
    for (int kind : {CEndingStr::kFirstHeading, CEndingStr::kSecondHeading}) {
        SCOPED_TRACE(kind);
        CEndingStr& heading = *new CEndingStr(CreditRows[kind], kind);
        const int width = kit::TextWidth(World().hFontEnding, CreditRows[kind]);
        // Centred on a screen 800 wide: a text 200 wide starts at x = 300.
        EXPECT_EQ(heading.fX, static_cast<float>(800 - width) * 0.5f);
        EXPECT_EQ(heading.fY, kind == 0 ? 280.0f : 300.0f);
        // Alpha climbs to 255 over the first second, holds until 10 s and falls to 0 by 11 s,
        // which gives half strength at 0.5 and 10.5. The loop can stop a frame late, and a frame
        // is worth about 4 of alpha, hence the tolerance of 5.
        const struct {
            float time;
            float alpha;
        } checkpoints[] = {{0.5f, 127.5f}, {1.5f, 255.0f}, {9.9f, 255.0f}, {10.5f, 127.5f}};
        for (const auto& c : checkpoints) {
            while (heading.fTime < c.time) {
                Frame();
            }
            EXPECT_NEAR(heading.fAlpha, c.alpha, 5.0f) << c.time;
            EXPECT_EQ(heading.fY, kind == 0 ? 280.0f : 300.0f);
        }
        // Waiting for the list to empty measures the end of the course and also leaves no text
        // behind for the second heading.
        const int frames = FramesUntil([] { return Texts().empty(); }, 200);
        EXPECT_NEAR(10.5f + static_cast<float>(frames) * Dt(), 11.0f, 0.05f);
    }
}

TEST_F(EndingTest, ACreditRowRisesFromTheBottomAndLeavesAfterAbout17Point7Seconds) {
    CEndingStr& row = *new CEndingStr(CreditRows[3], CEndingStr::kCreditRow);
    EXPECT_EQ(row.fX, 400.0f);
    EXPECT_EQ(row.fY, 600.0f);
    Frame();
    EXPECT_TRUE(DrewText(kit::PreviousFrameLog(), CreditRows[3]));
    EXPECT_FLOAT_EQ(row.fY, 600.0f - 35.0f * Dt());
    // The leading 1 is the frame already run above. The row climbs 620 pixels at 35 a second, from
    // y = 600 to -20, so it is clear of the top edge before it goes.
    const int frames = 1 + FramesUntil([] { return Texts().empty(); }, 2000);
    EXPECT_NEAR(static_cast<float>(frames) * Dt(), 620.0f / 35.0f, 0.05f);
}

// The first and last pictures slide down into place from above, the others grow from their centre;
// each holds full strength, then fades in about two seconds. The right half stays black.
TEST_F(EndingTest, EachPictureRunsItsCourse) {
    const struct {
        int kind;
        float slideFrom;  // top edge at the start; 0 for the growing pictures
        float fadesAfter; // seconds at full strength
    } pictures[] = {{0, -140.0f, 10.0f}, {1, 0.0f, 10.0f}, {2, 0.0f, 10.0f},
                    {3, 0.0f, 10.0f},    {4, 0.0f, 10.0f}, {5, -100.0f, 11.5f}};
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.kind);
        CEndingPct& picture = *new CEndingPct(p.kind);
        EXPECT_EQ(picture.fSlide, p.slideFrom);
        EXPECT_EQ(picture.fAlpha, 255.0f);
        Frame();
        EXPECT_TRUE(Drew(kit::DrawKind::Image, World().hImgBlack, 400.0f, 0.0f)) << "the credits' half";
        const int image = World().hImgOruPict[p.kind];
        if (p.slideFrom < 0.0f) {
            // The slide is read after the frame and cut toward zero, so a slide of -139.8 must be
            // drawn at -139.
            EXPECT_TRUE(Drew(kit::DrawKind::Image, image, 0.0f,
                             static_cast<float>(static_cast<int>(picture.fSlide))));
        } else {
            EXPECT_TRUE(Drew(kit::DrawKind::ImageRotated, image, 200.0f, 300.0f));
        }
        while (picture.fTime < 5.0f) {
            Frame();
        }
        // The slide covers 10 pixels a second and stops at 0: picture 0 stands at -90 after 5 s,
        // and a growing picture stays at 0.
        EXPECT_NEAR(picture.fSlide, std::min(p.slideFrom + 50.0f, 0.0f), 0.2f);
        EXPECT_NEAR(picture.fScale, p.slideFrom < 0.0f ? 1.0f : 1.05f, 0.001f);
        while (picture.fTime <= p.fadesAfter) {
            Frame();
        }
        EXPECT_EQ(picture.fAlpha, 255.0f);
        // Alpha falls by 127 a second from 255, about 2.008 s in all. The emptied list lets the
        // next picture start alone.
        const int frames = FramesUntil([] { return Pictures().empty(); }, 300);
        EXPECT_NEAR(static_cast<float>(frames) * Dt(), 255.0f / 127.0f, 0.05f);
    }
}

TEST_F(EndingTest, After88Point5SecondsTheMusicFadesAndTheTitleComesAlone) {
    new CEnding();
    ASSERT_TRUE(RunEndingUntil(CEnding::kLength));
    EXPECT_NEAR(World().BgmVolume[0], 50.0f, 0.5f) << "the fade has only begun";
    // The leading 1 counts the frame that carried the clock past the end, where the fade began.
    const int frames = 1 + FramesUntil([] { return Ending() == nullptr; }, 400);
    EXPECT_NEAR(static_cast<float>(frames) * Dt(), 2.0f, 0.05f);
    EXPECT_EQ(kit::SoundPlaying(World().hBgm[0]), 0);
    EXPECT_TRUE(TitleAlone()) << "every text and picture has finished its course by then";
}

// After a skip nothing new comes but the two headings, which come at 1 s whenever the skip was.
TEST_F(EndingTest, AFreshZSkipsToTheEndFadesToBlackAndReleasesNothingMore) {
    // 0.5 s lies before the headings are due, 30 s well after, with rows and pictures already on
    // their way.
    for (float at : {0.5f, 30.0f}) {
        SCOPED_TRACE(at);
        CEnding& ending = *new CEnding();
        ASSERT_TRUE(RunEndingUntil(at));
        // Held for a single frame and then released, so the ending sees one new press.
        Hold({kit::Key::Z});
        Frame();
        ReleaseAll();
        EXPECT_EQ(ending.Skipped, 1);
        EXPECT_GT(ending.fPictTime, CEnding::kLength);
        ASSERT_EQ(OutBlacks().size(), 1u);
        int headings = 0, rows = 0, pictures = 0;
        bool blackBy1Point7 = false;
        while (!TitleShown()) {
            // The credit clock is used because the skip throws the picture clock past the end. The
            // check also stops the loop if the title does not come.
            ASSERT_LT(ending.fCreditTime, at + 3.0f) << "the title comes two seconds after the skip";
            Frame();
            for (CEndingStr* text : JustReleased(Texts())) {
                ++(text->iKind == CEndingStr::kCreditRow ? rows : headings);
            }
            pictures += static_cast<int>(JustReleased(Pictures()).size());
            // The cover must be fully black by 1.7 s; one more frame is allowed for rounding. The
            // result is kept once seen, since the cover goes when the title comes.
            if (!OutBlacks().empty() && OutBlacks().front()->fTime >= 1.7f + Dt()) {
                blackBy1Point7 |= OutBlacks().front()->fAlpha == 255.0f;
            }
        }
        EXPECT_EQ(headings, at < 1.0f ? 2 : 0);
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(pictures, 0);
        EXPECT_TRUE(blackBy1Point7);
        EXPECT_TRUE(TitleAlone()) << "the title clears the texts, pictures and cover still on screen";
        // The title is still in the world and would end the next pass's loop at once.
        World().ClearAllButGameSystem();
    }
}

TEST_F(EndingTest, ZHeldAsTheEndingStartsDoesNotSkipNorDoesAPressAfterTheEnd) {
    // Z goes down before the ending exists, so the ending never sees it change from up to down.
    Hold({kit::Key::Z});
    CEnding& ending = *new CEnding();
    Frames(60);
    EXPECT_EQ(ending.Skipped, 0);
    EXPECT_TRUE(OutBlacks().empty());
    ReleaseAll();
    // The ending lives on for two seconds of music fade after this point, so it can still be read
    // after the press.
    ASSERT_TRUE(RunEndingUntil(CEnding::kLength));
    Press({kit::Key::Z});
    EXPECT_EQ(ending.Skipped, 0);
    EXPECT_TRUE(OutBlacks().empty());
}

TEST_F(EndingTest, TheFadeToBlackClearsTheStageAndStartsTheEnding) {
    PlayAStage();
    World().HiScore = 345678;
    CEndingInBlack& fade = *new CEndingInBlack();
    Frame();
    EXPECT_NEAR(fade.fAlpha, 127.0f * Dt(), 0.001f);
    // The fade gains 127 of alpha a second and needs about 2.008 s to reach 255; the leading 1 is
    // the frame already run.
    const int frames = 1 + FramesUntil([] { return Ending() != nullptr; }, 200);
    EXPECT_NEAR(static_cast<float>(frames) * Dt(), 255.0f / 127.0f, 0.02f);
    EXPECT_EQ(World().pPlayer, nullptr);
    EXPECT_EQ(World().pScript, nullptr);
    // The stage's 4200 points are reset, while the high score survives the clearing and is written
    // to the file.
    EXPECT_EQ(World().Score, 0);
    EXPECT_EQ(World().HiScore, 345678);
    EXPECT_EQ(SavedScore(ScorePath()), 345678);
    EXPECT_EQ(World().AllObjCount(), 1) << "the ending alone on a cleared world";
    EXPECT_EQ(World().BgmNo, 0);
}

TEST_F(EndingTest, TheStageScriptsBlackAndEndingLinesStartIt) {
    const struct {
        const char* line;
        bool fade;
    } lines[] = {{"black black 0", true}, {"ending ending 0", false}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.line);
        World().pScript = new CScript;
        std::istringstream stage(l.line);
        World().pScript->Load(stage);
        World().pScript->Hold = 0;
        Frame();
        // The fade line must make only the fade, since the ending comes once the screen is black;
        // the ending line must make the ending without a fade.
        EXPECT_EQ(TasksOf<CEndingInBlack>(*World().pEndingStrList).size(), l.fade ? 1u : 0u);
        EXPECT_EQ(Ending() != nullptr, !l.fade);
        // Without this the first line's fade would still be in the list when the second line is
        // checked.
        World().ClearAllButGameSystem();
    }
}

} // namespace
