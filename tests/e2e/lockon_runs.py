"""A full volley in a real window (Xvfb in CI): sixteen small greens stand in a block, the sight
sweeps over them and takes sixteen locks, and X comes up. A headless run of the same replay finds
the frames that matter; the window's screenshots of them show the markers, the missiles with their
flames and smoke, and the blasts. The screenshots are kept in the review folder."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from game_runs import MomentsInAWindow, region  # noqa: E402
from gamerun import Workspace, press_lines, replay_text  # noqa: E402

START = press_lines(10, 20, 30, 40, 59)
BLOCK = "".join(f"enemy enemy01 10 {437.5 + 5 * (i % 4):.1f} {292.5 + 5 * (i // 4):.1f} 10 0\n" for i in range(16))
STAGE = "// sixteen small greens in a block that stands still\n" + BLOCK
SWEEP = ["1450 X", "1451 X Right Down", "1457 X Right", "1477 X", "1530"]
FRAMES = 1620


def is_lock_green(p):
    r, g, b = p
    return g > 180 and r < 120 and b < 120


def is_missile_bright(p):
    r, g, b = p
    return b > 200 and g > 180


def is_blast(p):
    r, g, b = p
    return r > 200 and 90 < g < 220 and b < 120


class VolleyInAWindow(MomentsInAWindow):

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        (cls.ws.data / "script" / "script01.txt").write_text(STAGE)
        replay = cls.ws.path("volley.rep")
        replay.write_text(replay_text(*(START + SWEEP)))
        trace = cls.headless_trace("--replay", replay, "--frames", FRAMES)
        locked = next(f["frame"] for f in trace if f["sight"] and f["sight"]["locks"] == 16)
        ignited = next(f["frame"] for f in trace if "se/sidewinder.wav" in f["sounds"])
        struck = next(f["frame"] for f in trace if f["score"] > 0)
        cls.play_in_window(replay, {"locked": locked + 30, "ignited": ignited + 12, "struck": struck + 2},
                           review="lockon/volley-{name}.png")

    def test_sixteen_markers_ring_the_block(self):
        pixels = region(self.rows("locked"), 450, 100, 800, 500, 2)
        self.assertGreater(sum(map(is_lock_green, pixels)), 3000)

    def test_the_volley_flies_with_flames_from_her_side(self):
        pixels = region(self.rows("ignited"), 0, 60, 400, 520, 2)
        self.assertGreater(sum(map(is_missile_bright, pixels)), 60)

    def test_the_missiles_strike_the_block(self):
        pixels = region(self.rows("struck"), 500, 150, 800, 450, 2)
        self.assertGreater(sum(map(is_blast, pixels)), 30)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
