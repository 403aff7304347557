"""The title's own menus, headless from replays and checked on their traces: START, PRACTICE,
REPLAYS, SCORES, OPTIONS and EXIT in that order with a cursor that wraps, START and EXIT as they
always were, a practice chosen on the PRACTICE screen, OPTIONS changing the continues and a key,
and each of these recorded and watched back to the same trace; a replay recorded before the menus
still plays with START and EXIT alone."""

import re
import sys
import unittest

from pathlib import Path

from gamerun import REPLAYS, Workspace, press_lines, read_trace, replay_text

STAGES = Path(__file__).resolve().parent / "stages"
GAME_LENGTH = 2960  # on the rammed stage: START, the game over, and the title again

REFLECT = "se/reflect.wav"
DECIDE = "se/decide.wav"
MENU = press_lines(10, 20, 30, 40)  # three presses skip the splash, the fourth opens the menu


def menus_replay(*lines, continues=None):
    """A replay recorded with the game's own menus (version 2)."""
    text = replay_text(*lines).replace("zentrova-replay 1", "zentrova-replay 2", 1)
    if continues is not None:
        text = text.replace("frame-time 0.0168\n", f"frame-time 0.0168\ncontinues {continues}\n", 1)
    return text


class GameMenus(unittest.TestCase):

    def run_replay(self, ws, text, frames, record=None):
        path = ws.path("in.rep")
        path.write_text(text)
        args = ["--replay", path, "--frames", frames, "--trace", ws.path("t.jsonl")]
        if record:
            args += ["--record", ws.path(record)]
        run = ws.run(*args)
        self.assertEqual(run.returncode, 0, run.stderr)
        return read_trace(ws.path("t.jsonl"))

    def assert_watches_back(self, ws, trace, frames):
        """The run recorded and played again: the same trace, every check passed."""
        again = ws.run("--replay", ws.path("rec.rep"), "--frames", frames, "--trace", ws.path("again.jsonl"))
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(read_trace(ws.path("again.jsonl")), trace)
        self.assertGreater(len(re.findall(r"^check ", ws.path("rec.rep").read_text(), re.M)), 2)

    def test_the_cursor_goes_round_the_six_entries_and_exit_quits(self):
        with Workspace() as ws:
            presses = press_lines(50, 60, 70, 80, 90, 100, key="Down") + press_lines(110, key="Up")
            trace = self.run_replay(ws, menus_replay(*MENU, *presses, *press_lines(120)), 400, record="rec.rep")
            cursor = {f["frame"]: f["menu"]["title"] for f in trace if f["menu"] is not None}
            self.assertEqual([cursor[f] for f in (45, 51, 61, 71, 81, 91, 101, 111)], [0, 1, 2, 3, 4, 5, 0, 5])
            sounds = {f["frame"]: f["sounds"] for f in trace if f["sounds"]}
            self.assertEqual(sounds[120], [DECIDE])
            self.assertTrue(all(sounds[f] == [REFLECT] for f in range(50, 111, 10)))
            # About one second of fade to black after EXIT, then the run ends.
            self.assertEqual(trace[-1]["quit"], 1)
            self.assertAlmostEqual((trace[-1]["frame"] - 120) * 0.0168, 1.0, delta=0.1)
            self.assertEqual(ws.score(), 100000)
            self.assert_watches_back(ws, trace, 400)

    def test_a_replay_from_before_the_menus_has_start_and_exit_alone(self):
        with Workspace() as ws:
            trace = self.run_replay(ws, (REPLAYS / "title-exit.rep").read_text(), 600)
            self.assertTrue(all(f["menu"] is None for f in trace))
            self.assertEqual(trace[-1]["frame"], 120, "Down once meant EXIT then, and still does")
            self.assertEqual(trace[-1]["quit"], 1)

    def test_practice_starts_the_point_chosen_on_its_screen(self):
        with Workspace() as ws:
            keys = [*MENU, *press_lines(50, key="Down"), *press_lines(60), *press_lines(70, key="Down"),
                    *press_lines(80), "500"]
            trace = self.run_replay(ws, menus_replay(*keys), 500, record="rec.rep")
            screen = [f for f in trace if f["menu"] and f["menu"]["screen"] == "practice"]
            self.assertEqual(screen[0]["frame"], 60)
            self.assertEqual(screen[-1]["menu"]["cursor"], 1)
            start = next(f for f in trace if f["practice"] is not None)
            self.assertEqual(start["practice"]["point"], 2)
            self.assertAlmostEqual((start["frame"] - 80) * 0.0168, 1.0, delta=0.1)
            self.assertIsNone(start["menu"])
            self.assertNotIn("CTitle", start["system"])
            self.assertIsNotNone(trace[-1]["player"])
            self.assert_watches_back(ws, trace, 500)

    def test_options_set_the_continues_and_a_key_and_the_recording_keeps_them(self):
        with Workspace() as ws:
            opened = [*MENU, *press_lines(50, key="Up"), *press_lines(56, key="Up"), *press_lines(70)]
            game = [*press_lines(80, key="Up"), *press_lines(90), *press_lines(100, key="Left"),
                    *press_lines(110, key="Left"), *press_lines(120, key="X")]
            # CONTROLS, four down to FIRE, Z, then the keyboard's J.
            controls = [*press_lines(130, key="Up"), *press_lines(140), *press_lines(150, 156, 162, 168, key="Down"),
                        *press_lines(180), "typed 200 J", *press_lines(220, key="X"), *press_lines(230, key="X")]
            trace = self.run_replay(ws, menus_replay(*opened, *game, *controls, "300", continues=3), 300,
                                    record="rec.rep")
            menu = {f["frame"]: f["menu"] for f in trace}
            self.assertEqual(menu[75]["screen"], "options")
            self.assertEqual(menu[95]["page"], "game")
            self.assertEqual([menu[f]["continues"] for f in (95, 105, 115)], [3, 2, 1])
            self.assertEqual(menu[145]["page"], "controls")
            self.assertEqual([menu[f]["question"] for f in (179, 185, 199, 201)], [0, 1, 1, 0])
            self.assertIsNone(menu[240]["screen"])
            self.assertIn("typed 200 J", ws.path("rec.rep").read_text())
            self.assert_watches_back(ws, trace, 300)


class KeptGames(unittest.TestCase):
    """Three games on the rammed stage, one after another in one run: each keeps a replay of its
    own, named by when it ended, saying how far it got and its score, and each enters the top ten
    with that replay's name, the earlier of two equal scores above."""

    def test_each_game_keeps_its_replay_and_its_row_in_the_top_ten(self):
        with Workspace() as ws:
            ws.use_stage((STAGES / "rammed.txt").read_text())
            keys = []
            for game in range(3):
                keys += press_lines(*(game * GAME_LENGTH + f for f in (10, 20, 30, 40, 59)))
            replay = ws.path("games.rep")
            replay.write_text(replay_text(*keys))
            run = ws.run("--replay", replay, "--frames", 3 * GAME_LENGTH + 30, "--trace", ws.path("t.jsonl"))
            self.assertEqual(run.returncode, 0, run.stderr)
            trace = read_trace(ws.path("t.jsonl"))
            overs = [f for f in trace if "CGameSystem" in f["system"] and "CGameSystem" not in
                     trace[f["frame"] - 2]["system"]]
            scores = [trace[f["frame"] - 2]["score"] for f in overs]
            self.assertEqual(len(scores), 3)

            folder = ws.root / "xdg" / "zentrova" / "replays"
            own = sorted((p for p in folder.iterdir() if re.fullmatch(r"\d{8}-\d{6}(-\d+)?\.rep", p.name)),
                         key=lambda p: (p.name[:15], int(p.stem[16:] or 1)))
            self.assertEqual(len(own), 3)
            for path, score in zip(own, scores):
                lines = path.read_text().splitlines()
                self.assertEqual(lines[0], "zentrova-replay 1", "played under the rules of its replay")
                self.assertEqual(lines[-2:], ["final-reach 1", f"final-score {score}"])

            table = (ws.data / "script" / "topten.dat").read_text().splitlines()
            self.assertEqual(table[0], "zentrova-scores 1")
            rows = [line.split() for line in table[1:]]
            ranked = sorted(range(3), key=lambda game: -scores[game])  # stable: the earlier game first
            self.assertEqual([int(row[0]) for row in rows], [scores[game] for game in ranked])
            self.assertEqual([row[4] for row in rows], [own[game].name for game in ranked])
            self.assertTrue(all(row[2] == "1" and row[3] == "0" for row in rows), rows)
            self.assertTrue(all(re.fullmatch(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d", row[1]) for row in rows))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
