"""The ending in a whole game, headless: a stage of two lines, "black" one second into play and an
"ending" line after it. START, the opening, a second of play, the fade to black, the 88.5 seconds of
credits and pictures with the ending music, the music's fade and the title again, alone. The
"ending" line never fires: the fade's clearing of the world deletes the stage script first."""

import sys
import unittest

from gamerun import Workspace, press_lines, read_trace, replay_text

START = press_lines(10, 20, 30, 40, 59)  # skip the splash, open the menu, choose START
STAGE = "// the fade to black a second into play, then the ending\n" \
        "black black 10\n" \
        "ending ending 50\n"
FRAMES = 7000
DT = 0.0168


class PlayThroughTheCredits(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        with Workspace() as ws:
            (ws.data / "script" / "script01.txt").write_text(STAGE)
            replay = ws.path("start.rep")
            replay.write_text(replay_text(*START))
            run = ws.run("--replay", replay, "--frames", FRAMES, "--trace", ws.path("t.jsonl"))
            if run.returncode != 0:
                raise AssertionError(f"status {run.returncode}: {run.stderr[-2000:]}")
            cls.trace = read_trace(ws.path("t.jsonl"))
        cls.fade = next(f for f in cls.trace if f["lists"]["pEndingStrList"] and f["script"])
        cls.ending = [f for f in cls.trace if f["ending"] is not None]
        cls.after = [f for f in cls.trace if f["frame"] > cls.ending[-1]["frame"]]

    def test_the_black_line_fades_the_stage_out_for_two_seconds(self):
        self.assertEqual(self.fade["script"]["clock"], 10)
        self.assertIsNotNone(self.fade["player"], "the stage plays on under the fade")
        # 120 frames of 255 / 127 s, the first of them the frame the line fired
        self.assertEqual(self.ending[0]["frame"] - self.fade["frame"], 119)

    def test_the_ending_starts_alone_on_a_cleared_world(self):
        first = self.ending[0]
        self.assertEqual(first["system"], ["CEnding"])
        self.assertEqual(sum(first["lists"].values()), 1)
        self.assertIsNone(first["player"])
        self.assertIsNone(first["script"], "the stage script goes, its ending line unfired")
        self.assertEqual(first["score"], 0)
        self.assertEqual(first["bgm"], {"track": 0, "volume": 50, "playing": True})

    def test_one_ending_whose_clocks_run_to_88_5_seconds(self):
        picts = [f["ending"]["pict"] for f in self.ending]
        self.assertEqual(picts, sorted(picts), "never restarted")
        self.assertTrue(all(f["system"] == ["CEnding"] for f in self.ending))
        self.assertGreater(picts[-1], 88.5)
        self.assertAlmostEqual(self.ending[-1]["ending"]["credit"], picts[-1], places=3)

    def test_headings_and_pictures_come_on_their_times(self):
        headings = next(f for f in self.ending if f["lists"]["pEndingStrList"] == 2)
        self.assertGreater(headings["ending"]["credit"], 1.0 + DT)
        self.assertLessEqual(headings["ending"]["credit"], 1.0 + 2 * DT + 1e-4)
        pictures = [f for f in self.ending if f["lists"]["pEndingPctList"]]
        self.assertGreater(pictures[0]["ending"]["pict"], 14.2 + DT)
        self.assertLessEqual(pictures[0]["ending"]["pict"], 14.2 + 2 * DT + 1e-4)
        first_row = next(f for f in self.ending if f["ending"]["credit"] > 13 and f["lists"]["pEndingStrList"])
        self.assertAlmostEqual(first_row["ending"]["credit"], 12.5 + 1.6 * 2 + DT, delta=2 * DT)

    def test_the_music_plays_through_and_fades_in_two_seconds_after_88_5(self):
        playing = [f for f in self.ending if f["ending"]["pict"] <= 88.5]
        self.assertTrue(all(f["bgm"]["playing"] and f["bgm"]["volume"] == 50 for f in playing))
        fading = [f["bgm"]["volume"] for f in self.ending if f["ending"]["pict"] > 88.5]
        self.assertEqual(fading, sorted(fading, reverse=True))
        self.assertAlmostEqual(len(fading) * DT, 2.0, delta=2 * DT)

    def test_the_title_follows_alone_with_the_music_stopped(self):
        self.assertTrue(self.after, "the run reaches the title")
        for frame in self.after:
            self.assertEqual(frame["system"], ["CTitle"])
            self.assertEqual(sum(frame["lists"].values()), 1)
            self.assertIsNone(frame["ending"])
            self.assertFalse(frame["bgm"]["playing"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
