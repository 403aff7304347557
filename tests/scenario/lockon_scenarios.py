"""The lock-on weapon in a whole game, headless: a block of six small greens slides in and stops;
the heroine holds X, steers the sight over the block, locks all six and lets go. Six missiles leave
in the frame of the release and destroy the block, and each kill scores at its slot's multiplier."""

import sys
import unittest

from gamerun import Workspace, press_lines, read_trace, replay_text

START = press_lines(10, 20, 30, 40, 59)  # skip the splash, open the menu, choose START
STAGE = "// a block of six small greens slides in from the right and stops\n" \
        "enemyfor formation 10 480.0 290.0 7 10 0 3 2\n"
# From her hit point the sight runs right and down over the block, waits there, then X comes up.
SWEEP = ["1450 X", "1451 X Right Down", "1457 X Right", "1475 X Down", "1478 X", "1500 X Right", "1503 X",
         "1560"]
RELEASE = 1560
FRAMES = 1800


class LockAFormation(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        with Workspace() as ws:
            (ws.data / "script" / "script01.txt").write_text(STAGE)
            replay = ws.path("lock.rep")
            replay.write_text(replay_text(*(START + SWEEP)))
            run = ws.run("--replay", replay, "--frames", FRAMES, "--trace", ws.path("t.jsonl"))
            if run.returncode != 0:
                raise AssertionError(f"status {run.returncode}: {run.stderr[-2000:]}")
            cls.trace = read_trace(ws.path("t.jsonl"))
        cls.by_frame = {f["frame"]: f for f in cls.trace}

    def test_the_sight_locks_the_whole_block_one_at_a_time(self):
        held = [f["sight"]["locks"] for f in self.trace if f["sight"] and f["sight"]["active"]]
        self.assertEqual(max(held), 6)
        self.assertEqual(held, sorted(held), "locks only grow while X is held")
        lock_sounds = sum(f["sounds"].count("se/lockon.wav") for f in self.trace)
        self.assertEqual(lock_sounds, 6)

    def test_release_launches_six_missiles_in_that_frame(self):
        # The key line at RELEASE takes effect on the frame after it is read.
        release = next(f for f in self.trace if f["frame"] > RELEASE and f["sight"] and not f["sight"]["active"])
        self.assertEqual(release["sight"]["locks"], 0)
        self.assertEqual(release["lists"]["pSideWinder"], 6)
        self.assertEqual(release["player"]["motion"], 8, "the release pose")

    def test_the_missiles_destroy_the_block_at_rising_multipliers(self):
        scores = [f["score"] for f in self.trace]
        rises = sorted(b - a for a, b in zip(scores, scores[1:]) if b > a)
        self.assertEqual(sum(rises), 100 * (1 + 2 + 4 + 8 + 12 + 16), rises)
        self.assertEqual(self.trace[-1]["enemies"], [])
        self.assertEqual(self.trace[-1]["lists"]["pLockOn"], 0, "no marker outlives its enemy")
        ignitions = [f["frame"] for f in self.trace if "se/sidewinder.wav" in f["sounds"]]
        self.assertTrue(ignitions and all(f > RELEASE for f in ignitions))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
