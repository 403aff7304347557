"""Whole games on the first stage, headless, from replays made here and checked on their traces:
enemies come, the heroine's shots destroy them and the score rises; enemy bullets and lasers cost
her lives; the seventh hit ends the game and the title comes back."""

import sys
import unittest

from gamerun import Workspace, press_lines, read_trace, replay_text

FRAME_TIME = 0.0168
START = press_lines(10, 20, 30, 40, 59)  # skip the splash, open the menu, choose START
PLAY_FROM = 1300  # the opening has handed over by then


def shooting_lines(until):
    """Z held from the hand-over on, weaving up and down so that shots sweep the enemies' lanes."""
    lines, frame = [], PLAY_FROM
    while frame < until:
        lines += [f"{frame} Z Up", f"{frame + 60} Z", f"{frame + 120} Z Down", f"{frame + 180} Z"]
        frame += 240
    return lines


def run_game(lines, frames):
    """The trace of a headless game from these key lines; fails on a run that does not end cleanly."""
    with Workspace() as ws:
        replay = ws.path("game.rep")
        replay.write_text(replay_text(*lines))
        run = ws.run("--replay", replay, "--frames", frames, "--trace", ws.path("t.jsonl"))
        if run.returncode != 0:
            raise AssertionError(f"status {run.returncode}: {run.stderr[-2000:]}")
        return read_trace(ws.path("t.jsonl"))


def handover_frame(trace):
    return next(f["frame"] for f in trace if "CSystem" in f["system"])


def hits(trace):
    """(frame, bullets before, bullets after) for every frame on which the heroine lost a life."""
    found = []
    for before, now in zip(trace, trace[1:]):
        if before["player"] and now["player"] and now["player"]["life"] < before["player"]["life"]:
            found.append((now["frame"], before["lists"]["pEnemyBulletList"], now["lists"]["pEnemyBulletList"]))
    return found


class StageEnemies(unittest.TestCase):
    """The stage's first 110 seconds with the fire button held."""

    @classmethod
    def setUpClass(cls):
        cls.frames = PLAY_FROM + int(110 / FRAME_TIME)
        trace = run_game(START + shooting_lines(cls.frames), cls.frames)
        play = trace[handover_frame(trace) - 1:]
        # Up to her fall, if she falls: a game over starts the score again.
        over = next((i for i, f in enumerate(play) if "CGameSystem" in f["system"]), len(play))
        cls.play = play[:over]

    def test_the_first_enemies_come_within_three_seconds_of_the_hand_over(self):
        first = next(f for f in self.play if f["enemies"])
        self.assertLess((first["frame"] - self.play[0]["frame"]) * FRAME_TIME, 3.0)
        self.assertEqual({e["type"] for e in first["enemies"]}, {10})

    def test_the_first_sizes_and_colours_show_up(self):
        types = {e["type"] for f in self.play for e in f["enemies"]}
        self.assertTrue({6, 10, 11, 12, 20, 22} <= types, sorted(types))

    def test_warnings_formations_and_lasers_appear(self):
        self.assertTrue(any(f["lists"]["pEnemyEntryList"] > 0 for f in self.play))
        self.assertGreaterEqual(max(len(f["enemies"]) for f in self.play), 9, "a formation with its members")
        self.assertGreaterEqual(max(f["lists"]["pEnemyBulletList"] for f in self.play), 17,
                                "a homing laser: the laser, its anchor and fifteen segments")

    def test_shots_wear_enemies_down_and_destroy_them_and_the_score_only_rises(self):
        scores = [f["score"] for f in self.play]
        self.assertEqual(scores, sorted(scores))
        rises = sum(1 for a, b in zip(scores, scores[1:]) if b > a)
        self.assertGreaterEqual(rises, 20, "twenty enemies or more destroyed")
        worn = [e for f in self.play for e in f["enemies"] if e["type"] in (20, 22) and 0 < e["hp"] < 110]
        self.assertTrue(worn, "a medium enemy hit but not yet destroyed")


class HeroineHits(unittest.TestCase):
    """The heroine stands still after the opening and never fires: the stage wears her down."""

    @classmethod
    def setUpClass(cls):
        cls.trace = run_game(START, 6000)
        cls.hits = hits(cls.trace)

    def test_bullets_cost_lives_one_at_a_time(self):
        self.assertEqual(len(self.hits), 7, self.hits)
        lives = [f["player"]["life"] for f in self.trace if f["player"]]
        self.assertEqual(lives[0], 6)
        self.assertEqual(min(lives), -1)
        # A bullet that hits is gone in the same frame; a laser loses only its head.
        bullet_hits = [h for h in self.hits if h[2] < h[1]]
        self.assertGreaterEqual(len(bullet_hits), 2, self.hits)
        # Each hit gives about three seconds of safety before the next can land.
        gaps = [(b[0] - a[0]) * FRAME_TIME for a, b in zip(self.hits, self.hits[1:])]
        self.assertTrue(all(gap > 3.0 for gap in gaps), gaps)

    def test_the_seventh_hit_ends_the_game_and_the_title_comes_back(self):
        seventh = self.hits[-1][0]
        dead = next(f for f in self.trace if f["player"] and f["player"]["dead"] == 1)
        self.assertEqual(dead["frame"], seventh)
        over = next(f["frame"] for f in self.trace if f["frame"] > seventh and "CGameSystem" in f["system"])
        title = next(f for f in self.trace if f["frame"] > over and f["system"] == ["CTitle"])
        self.assertLess((title["frame"] - seventh) * FRAME_TIME, 15.0)
        self.assertEqual(title["enemies"], [])
        self.assertEqual(title["score"], 0)
        self.assertIsNone(title["player"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
