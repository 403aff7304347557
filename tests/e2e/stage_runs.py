"""The first stage in a real window (Xvfb in CI): a headless run of the same replay finds the frame
on which a red enemy's homing lasers are out, and a screenshot of that frame in the window shows the
red body and the lasers' pink segments."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from game_runs import MomentsInAWindow, region  # noqa: E402
from gamerun import Workspace, replay_text  # noqa: E402
from stage_scenarios import START, shooting_lines  # noqa: E402

FRAMES = 8000
AFTER_FIRING = 30  # frames for a fired laser to stretch out along its path


def is_enemy_red(p):
    r, g, b = p
    return r > 180 and g < 90 and b < 90


def is_laser_pink(p):
    r, g, b = p
    return r > 180 and b > 110 and g < 140


class LasersInAWindow(MomentsInAWindow):

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        replay = cls.ws.path("stage.rep")
        replay.write_text(replay_text(*(START + shooting_lines(FRAMES))))
        trace = cls.headless_trace("--replay", replay, "--frames", FRAMES)
        # Two lasers of fifteen segments and a red medium enemy on the field.
        fired = next(f["frame"] for f in trace
                     if f["lists"]["pEnemyBulletList"] >= 34 and 22 in [e["type"] for e in f["enemies"]])
        cls.play_in_window(replay, {"lasers": fired + AFTER_FIRING})

    def test_the_red_enemy_and_its_lasers_are_on_screen_mid_wave(self):
        pixels = region(self.rows("lasers"), 0, 60, 800, 600, 2)
        self.assertGreater(sum(map(is_enemy_red, pixels)), 300, "a red sphere")
        self.assertGreater(sum(map(is_laser_pink, pixels)), 40, "stretched laser chains")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
