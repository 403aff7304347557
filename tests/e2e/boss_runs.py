"""The final boss in a real window (Xvfb in CI). The autopilot plays the boss stage headless and its
keys are recorded; the recording is played again in the window, with screenshots of every stage of
the boss, of the rescue and of the standing shield. The screenshots are kept in the review folder."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from game_runs import MomentsInAWindow, region  # noqa: E402
from gamerun import Workspace  # noqa: E402

STAGE = (Path(__file__).resolve().parent.parent / "scenario" / "stages" / "boss.txt").read_text()
FRAMES = 12000


def is_boss_orange(p):
    r, g, b = p
    return r > 200 and 80 < g < 170 and b < 70


def is_gold(p):
    r, g, b = p
    return r > 200 and 150 < g < 220 and b < 110


def first(trace, test):
    return next(f["frame"] for f in trace if test(f))


class BossInAWindow(MomentsInAWindow):

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        cls.ws.use_stage(STAGE)
        replay = cls.ws.path("boss.rep")
        trace = cls.headless_trace("--autopilot", 1, "--frames", FRAMES, "--record", replay)

        # The boss flashes white on a frame it is hit, so its pictures are taken on frames it is not.
        unhit = {f["frame"] for before, f in zip(trace, trace[1:])
                 if f["boss"] and before["boss"] and f["boss"]["hp"] == before["boss"]["hp"]}

        def boss_at(pattern, time):
            return first(trace, lambda f: f["boss"] and f["boss"]["pattern"] == pattern and f["boss"]["time"] >= time
                         and f["frame"] in unhit)

        frames = {
            "stage1": boss_at(102, 6.0),
            "stage2": boss_at(103, 6.0),
            "event": boss_at(104, 9.0),
            "rescue-portrait": first(trace, lambda f: f["shield"] and f["shield"]["time"] >= 4.0),
            "rescue-burst": first(trace, lambda f: f["shield"] and f["shield"]["time"] >= 6.0),
            "shield": first(trace, lambda f: f["shield"] and f["shield"]["time"] >= 16.0),
            "waves": boss_at(105, 3.0),
            "pass": boss_at(106, 1.0),
            "barrage": boss_at(108, 16.0),
            "last-stand": boss_at(109, 5.0),
            "death": first(trace, lambda f: f["boss"] and f["boss"]["pattern"] == 109 and f["boss"]["hp"] <= 0) + 120,
        }
        # The window starts from the same high score as the recording did.
        cls.ws.score_path().unlink(missing_ok=True)
        # Unpaced: the frames and their pictures are the same, only sooner.
        cls.play_in_window(replay, frames, "--unpaced", review="boss/{name}.png", timeout=900)

    def test_the_orange_boss_is_on_screen_in_its_stages(self):
        for name in ("stage1", "stage2", "event", "barrage"):
            with self.subTest(name):
                pixels = region(self.rows(name), 0, 60, 800, 600, 2)
                self.assertGreater(sum(map(is_boss_orange, pixels)), 150)

    def test_the_standing_shield_glows_gold_around_her(self):
        pixels = region(self.rows("shield"), 0, 60, 800, 600, 2)
        self.assertGreater(sum(map(is_gold, pixels)), 100)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
