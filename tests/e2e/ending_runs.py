"""The ending in a real window (Xvfb in CI): the two-line stage of the ending scenario, played from
START through the fade to black into the credits. A headless run of the same replay finds the frames
by the ending's clock; the window's screenshots show the headings alone at the centre, the first
picture sliding down on the left beside the rising credits, a growing picture, and the last picture.
The screenshots are kept in the review folder."""

import os
import shutil
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from ending_scenarios import START, STAGE  # noqa: E402
from game_runs import mean_brightness, read_png, region  # noqa: E402
from gamerun import Workspace, read_trace, replay_text  # noqa: E402

FRAMES = 6400
REVIEW = os.environ.get("ZENTROVA_REVIEW_DIR", "")
# Seconds on the ending's picture clock: the headings held, picture 0, 2 and 5 each well in view.
MOMENTS = {"headings": 5.0, "first-picture": 22.0, "growing-picture": 42.0, "last-picture": 80.0}


def is_text_white(p):
    return min(p) > 200


class EndingInAWindow(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        (cls.ws.data / "script" / "script01.txt").write_text(STAGE)
        replay = cls.ws.path("ending.rep")
        replay.write_text(replay_text(*START))
        headless = cls.ws.run("--replay", replay, "--frames", FRAMES, "--trace", cls.ws.path("h.jsonl"))
        assert headless.returncode == 0, headless.stderr
        trace = read_trace(cls.ws.path("h.jsonl"))
        cls.frames = {name: next(f["frame"] for f in trace if f["ending"] and f["ending"]["pict"] >= at)
                      for name, at in MOMENTS.items()}
        args = ["--window", "--replay", replay, "--frames", max(cls.frames.values()) + 1]
        for name, frame in cls.frames.items():
            args += ["--screenshot", f"{frame}:{cls.ws.path(name + '.png')}"]
        cls.result = cls.ws.run(*args, headless=False, env={"SDL_AUDIODRIVER": "dummy"})
        if REVIEW and cls.result.returncode == 0:
            folder = Path(REVIEW) / "ending"
            folder.mkdir(parents=True, exist_ok=True)
            for name in cls.frames:
                shutil.copy(cls.ws.path(name + ".png"), folder / f"ending-{name}.png")

    def rows(self, name):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        width, height, rows = read_png(self.ws.path(name + ".png"))
        self.assertEqual((width, height), (800, 600))
        return rows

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
