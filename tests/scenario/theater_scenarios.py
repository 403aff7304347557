"""What the replay theater reads from a recording, headless: the marks a recorded game writes
match the moments of its trace (its lives lost, mid-bosses, boss, rescue and continues), and marks
change nothing of how a replay plays."""

import sys
import unittest

from gamerun import Workspace, read_trace

SEED = 2  # a game the autopilot wins: three mid-bosses, the boss, the rescue and the ending
FRAMES = 45000
HUMAN_LIKE = ("--autopilot", 2, "--reaction", 12, "--frames", 30000)  # a game that takes a continue


def trace_marks(trace):
    """The moments of a trace, [(frame, kind)], judged as a viewer would see them."""
    marks = []
    before = None
    for f in trace:
        player, was = f["player"], before and before["player"]
        if player and not was:
            marks.append((f["frame"], "play"))
        elif player and was and player["life"] < was["life"]:
            marks.append((f["frame"], "life"))
        if before is not None:
            mid = sum(1 for e in f["enemies"] if 3 <= e["type"] % 10 <= 5 and e["type"] != 45)
            mid_before = sum(1 for e in before["enemies"] if 3 <= e["type"] % 10 <= 5 and e["type"] != 45)
            marks += [(f["frame"], "midboss")] * max(0, mid - mid_before)
            if f["boss"] and not before["boss"]:
                marks.append((f["frame"], "boss"))
            if f["shield"] and not before["shield"]:
                marks.append((f["frame"], "rescue"))
            marks += [(f["frame"], "continue")] * max(0, f["continues"] - before["continues"])
        before = f
    return marks


def recorded_marks(path):
    marks = []
    for line in path.read_text().splitlines():
        words = line.split()
        if words and words[0] == "mark":
            marks.append((int(words[1]), words[2]))
    return marks


class Marks(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        cls.replay = cls.ws.path("game.rep")
        run = cls.ws.run("--autopilot", SEED, "--frames", FRAMES, "--record", cls.replay,
                         "--trace", cls.ws.path("t.jsonl"))
        if run.returncode != 0:
            raise AssertionError(f"status {run.returncode}: {run.stderr[-2000:]}")
        cls.trace = read_trace(cls.ws.path("t.jsonl"))

    def test_a_recorded_game_marks_the_moments_of_its_trace(self):
        marks = recorded_marks(self.replay)
        self.assertEqual(sorted(marks), sorted(trace_marks(self.trace)))
        kinds = [kind for _, kind in marks]
        self.assertEqual(kinds.count("midboss"), 3)
        self.assertEqual(kinds.count("boss"), 1)
        self.assertEqual(kinds.count("rescue"), 1)
        self.assertGreater(kinds.count("life"), 0)
        self.assertEqual(kinds[0], "play")
        self.assertEqual(self.replay.read_text().splitlines()[0], "zentrova-replay 3")

    def test_a_game_that_continues_marks_the_continue(self):
        replay = self.ws.path("continued.rep")
        run = self.ws.run(*HUMAN_LIKE, "--record", replay, "--trace", self.ws.path("c.jsonl"))
        self.assertEqual(run.returncode, 0, run.stderr)
        marks = recorded_marks(replay)
        self.assertEqual(sorted(marks), sorted(trace_marks(read_trace(self.ws.path("c.jsonl")))))
        self.assertIn("continue", [kind for _, kind in marks])

    def test_marks_change_nothing_of_how_a_replay_plays(self):
        text = self.replay.read_text()
        unmarked = self.ws.path("unmarked.rep")
        unmarked.write_text("zentrova-replay 2\n" + "".join(
            line + "\n" for line in text.splitlines()[1:] if not line.startswith("mark ")))
        for name, replay in (("marked", self.replay), ("unmarked", unmarked)):
            with self.subTest(name):
                trace = self.ws.path(f"{name}.jsonl")
                run = self.ws.run("--replay", replay, "--trace", trace)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(trace.read_bytes(), self.ws.path("t.jsonl").read_bytes())


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
