"""The ending in a real window (Xvfb in CI): the two-line stage of the ending scenario, played from
START through the fade to black into the credits. A headless run of the same replay finds the frames
by the ending's clock; the window's screenshots show the headings alone at the centre, the first
picture sliding down on the left beside the rising credits, a growing picture, and the last picture.
The screenshots are kept in the review folder."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from ending_scenarios import START, STAGE  # noqa: E402
from game_runs import MomentsInAWindow, mean_brightness, region  # noqa: E402
from gamerun import Workspace, replay_text  # noqa: E402

FRAMES = 6400
# Seconds on the ending's picture clock: the headings held, picture 0, 2 and 5 each well in view.
MOMENTS = {"headings": 5.0, "first-picture": 22.0, "growing-picture": 42.0, "last-picture": 80.0}


def is_text_white(p):
    return min(p) > 200


class EndingInAWindow(MomentsInAWindow):

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        (cls.ws.data / "script" / "script01.txt").write_text(STAGE)
        replay = cls.ws.path("ending.rep")
        replay.write_text(replay_text(*START))
        trace = cls.headless_trace("--replay", replay, "--frames", FRAMES)
        frames = {name: next(f["frame"] for f in trace if f["ending"] and f["ending"]["pict"] >= at)
                  for name, at in MOMENTS.items()}
        cls.play_in_window(replay, frames, review="ending/ending-{name}.png")

    def test_the_headings_stand_alone_at_the_centre(self):
        rows = self.rows("headings")
        self.assertGreater(sum(map(is_text_white, region(rows, 300, 275, 500, 320, 1))), 200)
        self.assertLess(mean_brightness(region(rows, 0, 0, 800, 260)), 1.0, "black above them")
        self.assertLess(mean_brightness(region(rows, 0, 340, 800, 600)), 1.0, "black below them")

    def test_pictures_fill_the_left_half_beside_the_rising_credits(self):
        for name in ("first-picture", "growing-picture", "last-picture"):
            with self.subTest(name):
                rows = self.rows(name)
                self.assertGreater(mean_brightness(region(rows, 40, 100, 360, 500)), 25, "a picture")
                right = region(rows, 410, 0, 800, 600)
                self.assertGreater(sum(map(is_text_white, right)), 100, "credit rows")
                self.assertLess(mean_brightness(right), 20, "white text on black")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
