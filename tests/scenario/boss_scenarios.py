"""The final boss, headless, on a stage that begins with it, played by the autopilot: the stage waits
while the boss lives; its first two stages fall; in its event the heroine is pulled to the centre and
downed without the game ending; the CEO shield revives her to six lives and sends bullets back for
points; the boss is worn down to its last stand, destroyed by missiles through its death sequence,
and the stage clock runs again."""

import sys
import unittest
from pathlib import Path

from gamerun import Workspace, read_trace

BOSS_STAGE = (Path(__file__).resolve().parent / "stages" / "boss.txt").read_text()
SEED = 2
FRAMES = 12000


def autopilot_game(stage, seed, frames):
    """The trace of an autopilot game on the given stage."""
    with Workspace() as ws:
        (ws.data / "script" / "script01.txt").write_text(stage)
        run = ws.run("--autopilot", seed, "--frames", frames, "--trace", ws.path("t.jsonl"))
        if run.returncode != 0:
            raise AssertionError(f"status {run.returncode}: {run.stderr[-2000:]}")
        return read_trace(ws.path("t.jsonl"))


class BossFight(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.trace = autopilot_game(BOSS_STAGE, SEED, FRAMES)
        cls.fight = [f for f in cls.trace if f["boss"]]
        assert cls.fight, "the boss never came"

    def test_the_stage_waits_while_the_boss_lives(self):
        self.assertTrue(all(f["script"]["hold"] == 1 for f in self.fight))
        self.assertEqual(len({f["script"]["clock"] for f in self.fight}), 1)

    def test_every_stage_comes_in_order_with_its_music(self):
        patterns = []
        for f in self.fight:
            if not patterns or patterns[-1] != f["boss"]["pattern"]:
                patterns.append(f["boss"]["pattern"])
        self.assertEqual(patterns[:3], [102, 103, 104])
        self.assertEqual(patterns[-1], 109)
        self.assertTrue({105, 106, 107, 108} <= set(patterns))
        track = {f["boss"]["pattern"]: f["bgm"]["track"] for f in self.fight if f["boss"]["time"] > 3}
        self.assertEqual(track[102], 1)
        self.assertEqual(track[104] in (2, 3), True)

    def test_her_last_life_in_the_event_downs_her_without_ending_the_game(self):
        downed = [f for f in self.fight if f["player"] and f["player"]["eventdead"] == 1]
        self.assertTrue(downed)
        self.assertTrue(all(f["player"]["life"] == -1 and f["player"]["centerflag"] == 1 for f in downed[:10]))
        self.assertFalse(any("CGameSystem" in f["system"] for f in self.trace))

    def test_the_shield_revives_her_to_six_lives_and_stands(self):
        shielded = [f for f in self.fight if f["shield"]]
        self.assertTrue(shielded)
        revived = next(f for f in shielded if f["shield"]["time"] > 11.2)
        self.assertEqual(revived["player"]["life"], 6)
        self.assertEqual(revived["player"]["eventflag"], 0)
        self.assertEqual(revived["player"]["centerflag"], 0)

    def test_reflected_bullets_score_five_points(self):
        rises = [b["score"] - a["score"] for a, b in zip(self.trace, self.trace[1:])
                 if b["shield"] and b["shield"]["time"] > 11]
        self.assertIn(5, rises)

    def test_the_boss_dies_through_its_last_stand_and_the_clock_runs_again(self):
        last = self.fight[-1]
        self.assertEqual(last["boss"]["pattern"], 109)
        self.assertLessEqual(last["boss"]["hp"], 0)
        burning = [f for f in self.fight if f["boss"]["pattern"] == 109 and f["boss"]["hp"] <= 0]
        self.assertAlmostEqual(len(burning) * 0.0168, 3.0, delta=0.1)
        after = [f for f in self.trace if f["frame"] > last["frame"]]
        self.assertIsNone(after[0]["boss"])
        self.assertEqual(after[0]["script"]["hold"], 0)
        self.assertGreater(after[-1]["script"]["clock"], last["script"]["clock"])
        self.assertIsNone(after[-1]["shield"], "the shield faded out at the last stand")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
