"""Continues and stage practice, headless on small stages of their own.

Continues: with none allowed the game over is the one recorded before continues existed, frame for
frame; with some, the CONTINUE? screen stops play at her last life, Z brings her back, the countdown
running out leads to the game over, and a recording of all that watches back exactly.

Practice: each practice point starts with the clock, the pending lines and the enemies a whole game
has from that clock on (without what earlier lines brought); it leaves the high score alone, keeps
its own best, returns to the title, and replays exactly."""

import hashlib
import json
import struct
import sys
import unittest
from pathlib import Path

from gamerun import REPLAYS, Workspace, press_lines, read_trace, replay_text

STAGES = Path(__file__).resolve().parent / "stages"
START = press_lines(10, 20, 30, 40, 59)  # skip the splash, open the menu, choose START

# The game over on the rammed stage as the game played it before it had continues: the recording
# (with its world hashes every 60 frames) and digests of its trace, 100 frames at a time, over
# the trace's fields of then. The seventh hit came on frame 2415, the game-over screen on 2543 and
# the title on 2960. It was made by the five START presses of press_lines(10, 20, 30, 40, 59) played
# with --frames 3000 --record on a data folder holding stages/rammed.txt; a change that means to
# change this game over records it again the same way (with continues = 0) and takes its digests.
TODAY_REPLAY = REPLAYS / "rammed-game-over.rep"
TODAY_KEYS = ["frame", "t", "lists", "system", "score", "hiscore", "pause", "quit", "player", "sight",
              "script", "ending", "enemies", "boss", "shield", "bgm", "sounds"]
TODAY_DIGESTS = [
    "32b619b332a703a8", "ae2d4b25cb4be249", "b2c05b2bbfa9c4f3", "c3be0ec6d2b93621", "2c91d6e0aa180a0c",
    "488f682c0cd72500", "b1ec1c41cbbe8182", "16e4fabd44c4d688", "e2ba1ccf0be52b08", "f79b8f619ac5285c",
    "11da0290b3cc8d18", "80d272bf89464558", "4fcd911f7c79998d", "05c96723f691bddf", "6d398b610bf8fee1",
    "08660bf419771080", "ee587bb2986663b4", "750f5e1f9d26ff62", "5d00c9f05d32f813", "9c530d279e6fb7f5",
    "b5c67ecb85b6b858", "7a1e1408100c4bfe", "b07245ea4da542b5", "372df7c69603e841", "f6be482181294dd3",
    "49ac7f00ca802596", "6fd80508116782fe", "c50ef633b9c2c17d", "fe15233cbfd3a275", "844f4050e6827097",
]
SEVENTH_HIT, GAME_OVER, TITLE = 2415, 2543, 2960


# What the trace has said of the heroine since then: what hit her.
LATER_PLAYER_KEYS = ("hits", "lasthit")


def digests(trace):
    found = []
    for i in range(0, len(trace), 100):
        digest = hashlib.sha256()
        for frame in trace[i:i + 100]:
            then = {key: frame[key] for key in TODAY_KEYS}
            if then["player"]:
                then["player"] = {k: v for k, v in then["player"].items() if k not in LATER_PLAYER_KEYS}
            digest.update(json.dumps(then, sort_keys=True, separators=(",", ":")).encode() + b"\n")
        found.append(digest.hexdigest()[:16])
    return found


def stage(name):
    return (STAGES / name).read_text()


def systems(trace):
    return [(f["frame"], f["system"]) for f in trace]


def first(trace, test):
    return next(f for f in trace if test(f))


def write_settings(ws, text):
    folder = ws.root / "config" / "zentrova"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "settings.ini").write_text(text)


class TodaysGameOver(unittest.TestCase):
    """No continues: the game over comes exactly as it did before there were any."""

    def test_the_recorded_game_over_plays_out_frame_for_frame(self):
        with Workspace() as ws:
            ws.use_stage(stage("rammed.txt"))
            for rules in ("", "continues 0\n"):
                with self.subTest(rules=rules or "none said"):
                    lines = TODAY_REPLAY.read_text().splitlines(keepends=True)
                    replay = ws.path("today.rep")
                    replay.write_text("".join(lines[:3]) + rules + "".join(lines[3:]))
                    run = ws.run("--replay", replay, "--trace", ws.path("t.jsonl"))
                    self.assertEqual(run.returncode, 0, run.stderr)
                    trace = read_trace(ws.path("t.jsonl"))
                    self.assertEqual(len(trace), 3000)
                    self.assertFalse(any(f["continue"] for f in trace))
                    self.assertTrue(all(f["continues"] == 0 for f in trace))
                    self.assertEqual(first(trace, lambda f: f["player"] and f["player"]["dead"])["frame"],
                                     SEVENTH_HIT)
                    self.assertEqual(first(trace, lambda f: "CGameSystem" in f["system"])["frame"], GAME_OVER)
                    title = first(trace, lambda f: f["frame"] > GAME_OVER and "CTitle" in f["system"])
                    self.assertEqual(title["frame"], TITLE)
                    self.assertEqual(digests(trace), TODAY_DIGESTS)

    def test_the_setting_is_what_a_recording_says(self):
        with Workspace() as ws:
            cases = (("", ["continues 3"]), ("continues = 0\n", []), ("continues = 9\n", ["continues 9"]))
            for setting, said in cases:
                with self.subTest(setting=setting or "none"):
                    write_settings(ws, setting)
                    run = ws.run("--frames", 5, "--record", ws.path("r.rep"))
                    self.assertEqual(run.returncode, 0, run.stderr)
                    header = ws.path("r.rep").read_text().splitlines()[:4]
                    self.assertEqual([line for line in header if line.startswith("continues")], said)


class Continues(unittest.TestCase):
    """Three continues allowed on the rammed stage: her seventh hit comes on frame 2415."""

    def run_keys(self, ws, *lines, frames):
        replay = ws.path("keys.rep")
        replay.write_text(replay_text("continues 3", *START, *lines))
        run = ws.run("--replay", replay, "--frames", frames, "--trace", ws.path("t.jsonl"),
                     "--record", ws.path("played.rep"))
        self.assertEqual(run.returncode, 0, run.stderr)
        return read_trace(ws.path("t.jsonl"))

    def test_a_continue_takes_up_the_stopped_play_with_full_lives_and_the_score_anew(self):
        with Workspace() as ws:
            ws.use_stage(stage("rammed.txt"))
            trace = self.run_keys(ws, "2500 Z", "2502", frames=2700)
            at = {f["frame"]: f for f in trace}
            before = at[SEVENTH_HIT - 1]
            shown = at[SEVENTH_HIT]
            self.assertEqual(shown["system"], ["CSystem", "CContinue"])
            self.assertEqual(shown["continue"]["count"], 9)
            for frame in range(SEVENTH_HIT + 1, 2500):
                f = at[frame]
                self.assertEqual(f["pause"], 1)
                self.assertEqual(f["player"]["pos"], shown["player"]["pos"], "play stands still")
                self.assertEqual(f["script"], shown["script"])
                self.assertEqual(f["enemies"], shown["enemies"])
            self.assertEqual(at[2474]["continue"]["count"], 8)
            back = at[2500]
            self.assertIsNone(back["continue"])
            self.assertEqual(back["pause"], 0)
            self.assertEqual(back["continues"], 1)
            self.assertEqual(back["score"], 1)
            self.assertEqual(back["player"]["life"], 6)
            self.assertEqual(back["player"]["dead"], 0)
            self.assertEqual(back["hiscore"], before["hiscore"])
            self.assertEqual(at[2501]["script"]["clock"], shown["script"]["clock"], "the stage goes on")
            self.assertTrue(at[2501]["bgm"]["playing"])
            self.assertTrue(any(at[f]["player"]["life"] == 5 for f in range(2501, 2700)), "as before")
            self.assertFalse(any("CGameSystem" in f["system"] for f in trace))

    def test_the_countdown_left_to_run_out_ends_in_the_game_over(self):
        with Workspace() as ws:
            ws.use_stage(stage("rammed.txt"))
            trace = self.run_keys(ws, frames=3600)
            on_screen = [f for f in trace if f["continue"]]
            self.assertEqual(on_screen[0]["frame"], SEVENTH_HIT)
            self.assertAlmostEqual(len(on_screen) * 0.0168, 10.0, delta=0.03)
            self.assertEqual(sorted({f["continue"]["count"] for f in on_screen}), list(range(10)))
            given_up = on_screen[-1]["frame"] + 1
            over = first(trace, lambda f: "CGameSystem" in f["system"])["frame"]
            # She falls from where she was, as she did before continues, and the game over follows.
            self.assertEqual(over - given_up, GAME_OVER - SEVENTH_HIT)
            title = first(trace, lambda f: f["frame"] > over and "CTitle" in f["system"])["frame"]
            self.assertEqual(title - over, TITLE - GAME_OVER)

    def test_x_gives_up_and_a_watched_recording_goes_as_it_was_played(self):
        with Workspace() as ws:
            ws.use_stage(stage("rammed.txt"))
            played = self.run_keys(ws, "2450 Z", "2452", "3800 X", "3802", frames=5000)
            self.assertEqual([f["continues"] for f in played if f["frame"] in (2449, 2450, 3900)], [0, 1, 1])
            over = first(played, lambda f: "CGameSystem" in f["system"])["frame"]
            self.assertLess(over, 3800 + 200)
            recording = ws.path("played.rep")
            self.assertIn("continues 3", recording.read_text().splitlines()[:5])
            run = ws.run("--replay", recording, "--trace", ws.path("watched.jsonl"))
            self.assertEqual(run.returncode, 0, run.stderr)
            watched = read_trace(ws.path("watched.jsonl"))
            self.assertEqual(watched, played[:len(watched)])
            self.assertGreater(len(watched), over)


class Practice(unittest.TestCase):
    """The practice stage's points are at clocks 0, 150, 320 and 550; the still green sphere of its
    line at clock 10 stays on stage for good, so a whole game still has it at the later points."""

    CLOCKS = [0, 150, 320, 550]

    @classmethod
    def setUpClass(cls):
        with Workspace() as ws:
            ws.use_stage(stage("practice.txt"))
            replay = ws.path("whole.rep")
            replay.write_text(replay_text(*START))
            run = ws.run("--replay", replay, "--frames", 7000, "--trace", ws.path("w.jsonl"))
            assert run.returncode == 0, run.stderr
            cls.whole = read_trace(ws.path("w.jsonl"))

    def test_each_point_plays_on_as_a_whole_game_does_from_its_clock(self):
        for point, clock in enumerate(self.CLOCKS, start=1):
            with self.subTest(point=point), Workspace() as ws:
                ws.use_stage(stage("practice.txt"))
                run = ws.run("--practice", point, "--frames", 900, "--trace", ws.path("p.jsonl"))
                self.assertEqual(run.returncode, 0, run.stderr)
                practice = read_trace(ws.path("p.jsonl"))
                self.assertEqual(practice[0]["practice"], {"point": point, "clock": clock, "best": 0})
                self.assertEqual(practice[0]["system"], ["CSystem"], "no title, no opening")
                self.assertEqual(practice[0]["player"]["life"], 6)
                # The whole game's frame on which its clock first shows the point's.
                i = next(i for i, f in enumerate(self.whole)
                         if f["player"] and f["script"]["hold"] == 0 and f["script"]["clock"] == clock)
                for p, w in zip(practice, self.whole[i + 1:]):
                    self.assertEqual(p["script"], w["script"], f"practice frame {p['frame']}")
                    earlier = [e for e in w["enemies"]
                               if clock > 10 and e["type"] == 10 and e["pos"] == [460, 250]]
                    self.assertEqual(p["enemies"], [e for e in w["enemies"] if e not in earlier],
                                     f"practice frame {p['frame']}")
                if clock > 10:
                    self.assertTrue(earlier, "the whole game still has the sphere of an earlier line")

    def test_a_practice_game_leaves_the_record_keeps_its_best_and_returns_to_the_title(self):
        with Workspace() as ws:
            ws.use_stage(stage("rammed.txt"))
            ws.score_path().write_bytes(struct.pack("<i", 100500))
            # A script of keys, played as the player's own game: a burst of fire into the sphere once
            # her entry is over.
            replay = ws.path("fire.rep")
            replay.write_text(replay_text("practice 1", "70 Z", "90"))
            run = ws.run("--replay", replay, "--frames", 1800, "--trace", ws.path("t.jsonl"))
            self.assertEqual(run.returncode, 0, run.stderr)
            trace = read_trace(ws.path("t.jsonl"))
            self.assertEqual(ws.score_path().read_bytes(), struct.pack("<i", 100500), "score.dat untouched")
            self.assertTrue(all(f["hiscore"] == 100500 for f in trace))
            over = first(trace, lambda f: "CGameSystem" in f["system"])
            scored = trace[over["frame"] - 2]["score"]
            self.assertGreater(scored, 0)
            self.assertEqual(trace[over["frame"] - 2]["practice"]["best"], scored)
            practice_file = ws.data / "script" / "practice.dat"
            self.assertEqual(practice_file.read_text(), f"zentrova-practice 1\n0 {scored}\n")
            title = first(trace, lambda f: f["frame"] > over["frame"] and "CTitle" in f["system"])
            self.assertIsNone(title["practice"], "a game started from the title is a whole one")
            # The next practice of that point starts from that best.
            run = ws.run("--practice", 1, "--frames", 5, "--trace", ws.path("again.jsonl"))
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(read_trace(ws.path("again.jsonl"))[0]["practice"]["best"], scored)

    def test_a_damaged_best_file_is_named_once_and_kept_until_a_best_replaces_it(self):
        with Workspace() as ws:
            ws.use_stage(stage("rammed.txt"))
            practice_file = ws.data / "script" / "practice.dat"
            damaged = "zentrova-practice 1\n0 12\n\x00\x17garbage\n"
            for keys, kept in ((["1"], damaged), (["70 Z", "90"], None)):
                with self.subTest(keys=keys):
                    practice_file.write_text(damaged)
                    replay = ws.path("keys.rep")
                    replay.write_text(replay_text("practice 1", *keys))
                    run = ws.run("--replay", replay, "--frames", 1800, "--trace", ws.path("t.jsonl"))
                    self.assertEqual(run.returncode, 0, run.stderr)
                    named = [line for line in run.stderr.splitlines() if str(practice_file) in line]
                    self.assertEqual(len(named), 1, run.stderr)
                    self.assertIn("damaged", named[0])
                    trace = read_trace(ws.path("t.jsonl"))
                    self.assertEqual(trace[0]["practice"]["best"], 0, "a damaged file is an empty one")
                    over = first(trace, lambda f: "CGameSystem" in f["system"])
                    scored = trace[over["frame"] - 2]["score"]
                    self.assertEqual(practice_file.read_text(), kept or f"zentrova-practice 1\n0 {scored}\n",
                                     "nothing scored leaves the damaged file as it was")

    def test_a_recorded_practice_watches_back_exactly_and_keeps_nothing(self):
        with Workspace() as ws:
            ws.use_stage(stage("practice.txt"))
            run = ws.run("--practice", 3, "--frames", 900, "--trace", ws.path("played.jsonl"), "--record",
                         ws.path("p.rep"))
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertIn("practice 3", ws.path("p.rep").read_text().splitlines()[:5])
            run = ws.run("--replay", ws.path("p.rep"), "--frames", 900, "--trace", ws.path("watched.jsonl"))
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(read_trace(ws.path("watched.jsonl")), read_trace(ws.path("played.jsonl")))
            self.assertFalse((ws.data / "script" / "practice.dat").exists())

    def test_a_point_the_stage_does_not_have_is_one_usage_line(self):
        with Workspace() as ws:
            ws.use_stage(stage("practice.txt"))
            for value in ("5", "0", "-1", "two", ""):
                with self.subTest(value=value):
                    run = ws.run("--practice", value, "--frames", 5)
                    self.assertEqual(run.returncode, 2)
                    self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
                    self.assertIn("usage:", run.stderr)
            replay = ws.path("far.rep")
            replay.write_text(replay_text("practice 9", "1"))
            run = ws.run("--replay", replay, "--frames", 5)
            self.assertEqual(run.returncode, 2)
            self.assertIn("practice point 9 is not on this stage", run.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
