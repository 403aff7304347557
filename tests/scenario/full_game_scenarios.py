"""A whole game on the shipped stage, headless, played by the autopilot from START: seven minutes of
waves with their mid-bosses holding the clock, the final boss and its rescue, the fade to black,
the credits, and the title again, with the record saved. The seed is one the autopilot wins with;
should a change to the game or the stage make it fall, bench/balance names seeds that win."""

import sys
import unittest

from gamerun import Workspace, read_trace

SEED = 8
FRAMES = 45000
FRAME_TIME = 0.0168


class WholeGame(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        with Workspace() as ws:
            run = ws.run("--autopilot", SEED, "--frames", FRAMES, "--trace", ws.path("t.jsonl"))
            if run.returncode != 0:
                raise AssertionError(f"status {run.returncode}: {run.stderr[-2000:]}")
            cls.trace = read_trace(ws.path("t.jsonl"))
            cls.saved = ws.score()
        cls.play = [f for f in cls.trace if f["script"]]

    def test_mid_bosses_hold_the_clock_while_they_live(self):
        held = [f for f in self.play if any(3 <= e["type"] % 10 <= 5 for e in f["enemies"])]
        self.assertGreater(len(held), 600, "some seconds of mid-boss fights")
        self.assertTrue(all(f["script"]["hold"] == 1 for f in held))
        clocks = {e["type"]: set() for f in held for e in f["enemies"] if 3 <= e["type"] % 10 <= 5}
        for f in held:
            for e in f["enemies"]:
                if 3 <= e["type"] % 10 <= 5:
                    clocks[e["type"]].add(f["script"]["clock"])
        self.assertGreaterEqual(len(clocks), 3, "the three mid-bosses and the boss")
        self.assertTrue(all(len(c) == 1 for c in clocks.values()), clocks)

    def test_the_boss_comes_after_six_to_eight_minutes_and_falls(self):
        first = next(f for f in self.trace if f["boss"])
        waves = (first["frame"] - self.play[0]["frame"]) * FRAME_TIME
        self.assertGreaterEqual(waves, 360)
        self.assertLessEqual(waves, 480)
        last = [f for f in self.trace if f["boss"]][-1]
        self.assertEqual(last["boss"]["pattern"], 109)

    def test_the_credits_roll_then_the_title_stands_alone(self):
        ending = [f for f in self.trace if f["ending"]]
        self.assertGreater(len(ending) * FRAME_TIME, 85.0)
        after = [f for f in self.trace if f["frame"] > ending[-1]["frame"]]
        self.assertTrue(after)
        self.assertEqual(after[0]["system"], ["CTitle"])
        self.assertEqual(sum(after[0]["lists"].values()), 1)
        self.assertEqual(after[0]["score"], 0)

    def test_the_record_is_kept(self):
        best = max(f["score"] for f in self.trace)
        self.assertGreater(best, 100000)
        self.assertEqual(self.saved, best)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
