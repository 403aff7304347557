"""Whole-game headless runs driven by replays, checked on their traces: the title's splash, menu and
both choices, repeatable replays, drift detection, where a replay ends, refused replays and crash
recordings."""

import os
import re
import signal
import subprocess
import sys
import time
import unittest

from gamerun import REPLAYS, GAME, Workspace, press_lines, read_trace, replay_text, sounds_by_frame

FRAME_TIME = 0.0168
REFLECT = "se/reflect.wav"
DECIDE = "se/decide.wav"


class TraceShape(unittest.TestCase):
    """A plain run: every frame has a line with every key, the lists by name, and nothing but the
    title alive."""

    def test_every_frame_has_the_documented_fields(self):
        with Workspace() as ws:
            run = ws.run("--frames", 30, "--trace", ws.path("t.jsonl"))
            self.assertEqual(run.returncode, 0, run.stderr)
            trace = read_trace(ws.path("t.jsonl"))
            self.assertEqual([f["frame"] for f in trace], list(range(1, 31)))
            keys = {"frame", "t", "lists", "system", "score", "hiscore", "pause", "quit", "continues",
                    "continue", "practice", "menu", "player", "sight", "script", "ending", "enemies", "boss",
                    "shield",
                    "bgm", "sounds"}
            for frame in trace:
                self.assertEqual(set(frame), keys)
                self.assertEqual(len(frame["lists"]), 21)
                self.assertEqual(frame["system"], ["CTitle"])
                self.assertEqual(frame["lists"]["pSystemListList"], 1)
                self.assertEqual(sum(frame["lists"].values()), 1)
                self.assertIsNone(frame["player"])
                self.assertIsNone(frame["sight"])
                self.assertIsNone(frame["boss"])
                self.assertIsNone(frame["shield"])
                self.assertIsNone(frame["script"])
                self.assertIsNone(frame["ending"])
                self.assertEqual(frame["continues"], 0)
                self.assertIsNone(frame["continue"])
                self.assertIsNone(frame["practice"])
                self.assertIsNone(frame["menu"], "the splash shows no menu yet")
                self.assertEqual(frame["enemies"], [])
                self.assertEqual(set(frame["bgm"]), {"track", "volume", "playing"})
                self.assertFalse(frame["bgm"]["playing"])
                self.assertAlmostEqual(frame["t"], frame["frame"] * FRAME_TIME, places=3)
            self.assertEqual(ws.score(), 100000, "a run ended by its frame count still saves the high score")

    def test_headless_screenshot_is_refused_and_the_run_goes_on(self):
        with Workspace() as ws:
            shot = ws.path("shot.png")
            run = ws.run("--frames", 10, "--screenshot", f"5:{shot}", "--trace", ws.path("t.jsonl"))
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertFalse(shot.exists())
            refusals = [line for line in run.stderr.splitlines() if "screenshot" in line]
            self.assertEqual(len(refusals), 1, run.stderr)
            self.assertEqual(len(read_trace(ws.path("t.jsonl"))), 10)


class TitleMenu(unittest.TestCase):
    """Three Z presses skip the splash, a fourth opens the menu; the menu's sounds come on the frames
    their keys went down."""

    def run_title(self, replay, frames):
        ws = Workspace()
        self.addCleanup(ws.close)
        run = ws.run("--replay", REPLAYS / replay, "--frames", frames, "--trace", ws.path("t.jsonl"))
        self.assertEqual(run.returncode, 0, run.stderr)
        return ws, read_trace(ws.path("t.jsonl"))

    def test_exit_quits_after_the_fade_and_saves_the_high_score(self):
        ws, trace = self.run_title("title-exit.rep", 600)
        self.assertEqual(sounds_by_frame(trace), {40: [REFLECT], 50: [REFLECT], 59: [DECIDE]})
        last = trace[-1]
        # About one second of fade to black after the choice, then the title ends the run.
        self.assertEqual(last["frame"], 120)
        self.assertEqual(last["quit"], 1)
        self.assertEqual(last["system"], [])
        self.assertTrue(all(f["quit"] == 0 and f["system"] == ["CTitle"] for f in trace[:-1]))
        self.assertEqual(ws.score(), 100000)

    def test_start_fades_into_the_opening_which_hands_over_to_play(self):
        _, trace = self.run_title("title-start.rep", 1500)
        self.assertEqual(len(trace), 1500)
        sounds = sounds_by_frame(trace)
        self.assertEqual({f: s for f, s in sounds.items() if f <= 120},
                         {40: [REFLECT], 59: [DECIDE], 120: ["sound/UniteInTheSky.ogg"]})
        # One second to black, then the opening and the background grid take over, with music.
        self.assertTrue(all(f["system"] == ["CTitle"] and not f["bgm"]["playing"] for f in trace[:119]))
        opening = trace[119]
        self.assertEqual(opening["system"], ["COpening"])
        self.assertEqual(opening["lists"]["pBackGroundList"], 1)
        self.assertTrue(opening["bgm"]["playing"])
        # The opening lasts about twenty seconds and hands over to play.
        handover = next(f["frame"] for f in trace[119:] if "COpening" not in f["system"])
        self.assertAlmostEqual((handover - 120) * FRAME_TIME, 20.0, delta=2.0)
        self.assertTrue(all(f["quit"] == 0 and f["score"] == 0 for f in trace))

    def test_after_the_opening_the_heroine_the_hud_and_the_stage_script_run(self):
        _, trace = self.run_title("title-start.rep", 1500)
        opening = [f for f in trace if "COpening" in f["system"]]
        self.assertTrue(all(f["script"]["hold"] == 1 and f["script"]["clock"] == 0 for f in opening))
        self.assertTrue(all(f["player"] is None for f in opening))
        handover = next(f["frame"] for f in trace[119:] if "COpening" not in f["system"])
        # The opening's clock reads 21 s at the hand-over; its jumps at 13 s and 14.5 s leave about
        # 19.5 s of frames.
        self.assertAlmostEqual((handover - 120) * FRAME_TIME, 19.5, delta=0.2)
        play = trace[handover - 1:]
        self.assertTrue(all("CSystem" in f["system"] and f["player"] is not None for f in play))
        self.assertTrue(all(f["script"]["hold"] == 0 for f in play))
        self.assertGreater(play[-1]["script"]["clock"], play[0]["script"]["clock"])


class RepeatableRuns(unittest.TestCase):
    """A recorded run replays to the same trace, every time."""

    def test_recording_replays_to_the_identical_trace_twice(self):
        with Workspace() as ws:
            bot = ws.bot_replay(seed=11, frames=1500)
            first = ws.run("--replay", bot, "--frames", 1500, "--record", ws.path("rec.rep"),
                           "--trace", ws.path("a.jsonl"))
            self.assertEqual(first.returncode, 0, first.stderr)
            recording = ws.path("rec.rep").read_text()
            checks = re.findall(r"^check (\d+) [0-9a-f]{16}$", recording, re.M)
            expected_checks = [str(f) for f in range(60, len(read_trace(ws.path("a.jsonl"))) + 1, 60)]
            self.assertEqual(checks, expected_checks)
            for name in ("b.jsonl", "c.jsonl"):
                again = ws.run("--replay", ws.path("rec.rep"), "--frames", 1500, "--trace", ws.path(name))
                self.assertEqual(again.returncode, 0, again.stderr)
                self.assertEqual(ws.path(name).read_bytes(), ws.path("a.jsonl").read_bytes())


class Drift(unittest.TestCase):
    """An altered replay stops at its first bad check with status 3 and the frame named."""

    def record(self, ws, replay, frames):
        run = ws.run("--replay", replay, "--frames", frames, "--record", ws.path("rec.rep"))
        self.assertEqual(run.returncode, 0, run.stderr)
        return ws.path("rec.rep").read_text()

    def assert_drift_at(self, ws, text, frame):
        altered = ws.path("altered.rep")
        altered.write_text(text)
        run = ws.run("--replay", altered, "--frames", 1000, "--trace", ws.path("t.jsonl"))
        self.assertEqual(run.returncode, 3, run.stderr)
        lines = run.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertIn(f"at frame {frame}:", lines[0])
        self.assertRegex(lines[0], r"expected [0-9a-f]{16}, got [0-9a-f]{16}")
        self.assertEqual(read_trace(ws.path("t.jsonl"))[-1]["frame"], frame)
        self.assertEqual(ws.score(), 100000, "a drifted run still shuts down normally")

    def test_a_changed_check_hash_stops_at_that_check(self):
        with Workspace() as ws:
            text = self.record(ws, ws.bot_replay(seed=5, frames=400), 400)
            for frame in (60, 180):
                line = re.search(rf"^check {frame} ([0-9a-f]{{16}})$", text, re.M)
                flipped = "%016x" % (int(line.group(1), 16) ^ 1)
                altered = text.replace(line.group(0), f"check {frame} {flipped}")
                with self.subTest(frame=frame):
                    self.assert_drift_at(ws, altered, frame)

    def test_a_changed_key_line_stops_at_the_next_check(self):
        with Workspace() as ws:
            text = self.record(ws, REPLAYS / "title-start.rep", 240)
            # Down on the menu turns the recorded START into EXIT: at frame 120 the title is gone.
            self.assertIn("\n59 Z\n", text)
            altered = text.replace("\n59 Z\n", "\n50 Down\n52\n59 Z\n")
            self.assert_drift_at(ws, altered, 120)


class ReplayEnd(unittest.TestCase):
    """Without --frames, a headless replay ends normally on the last frame it speaks of: its last
    key line, even with keys still held there, or its last check."""

    def test_the_run_ends_with_the_recording(self):
        with Workspace() as ws:
            recorded = ws.run("--replay", REPLAYS / "title-start.rep", "--frames", 250, "--record", ws.path("rec.rep"))
            self.assertEqual(recorded.returncode, 0, recorded.stderr)
            held = ws.path("held.rep")
            held.write_text(replay_text("10 Left", "40", "150 Right"))
            for replay, last in ((held, 150), (ws.path("rec.rep"), 240)):
                with self.subTest(replay=replay.name):
                    run = ws.run("--replay", replay, "--trace", ws.path("t.jsonl"))
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertEqual(run.stderr, "")
                    frames = [f["frame"] for f in read_trace(ws.path("t.jsonl"))]
                    self.assertEqual(frames, list(range(1, last + 1)))


class RefusedReplays(unittest.TestCase):
    """A malformed replay is refused before the game starts, naming the line."""

    CASES = [
        ("not a replay\n", 1),
        (replay_text("1 Z", "0 X"), 4),
        (replay_text("1 Z", "5 Jump"), 4),
        (replay_text("check 60 1234"), 3),
        ("zentrova-replay 1\nframe-time never\n", 2),
    ]

    def test_each_malformed_replay_is_refused_with_its_line(self):
        with Workspace() as ws:
            for text, line in self.CASES:
                with self.subTest(text=text):
                    bad = ws.path("bad.rep")
                    bad.write_text(text)
                    run = ws.run("--replay", bad, "--trace", ws.path("t.jsonl"))
                    self.assertEqual(run.returncode, 2)
                    self.assertEqual(len(run.stderr.strip().splitlines()), 1, run.stderr)
                    self.assertIn(f"bad.rep:{line}:", run.stderr)
                    self.assertIsNone(ws.score(), "the game must not start")

    def test_a_missing_replay_is_refused(self):
        with Workspace() as ws:
            run = ws.run("--replay", ws.path("none.rep"))
            self.assertEqual(run.returncode, 2)
            self.assertIn("none.rep", run.stderr)


class CrashRecording(unittest.TestCase):
    """A run killed by a fatal signal leaves its keys beside the high score as a replay."""

    def test_fatal_signal_saves_the_keys_so_far(self):
        with Workspace() as ws:
            # Arrow keys only: the title never reaches its menu, so only the signal ends the run.
            arrows = [f"{frame} {'Left' if frame % 20 else 'Right'}" for frame in range(10, 100000, 10)]
            replay = ws.path("arrows.rep")
            replay.write_text(replay_text(*arrows))
            trace = ws.path("t.jsonl")
            game = subprocess.Popen([GAME, "--headless", "--data", str(ws.data), "--replay", str(replay),
                                     "--trace", str(trace)],
                                    stderr=subprocess.DEVNULL, env=dict(os.environ, XDG_DATA_HOME=str(ws.root)))
            deadline = time.monotonic() + 120
            while game.poll() is None and time.monotonic() < deadline and self.frames_traced(trace) < 200:
                time.sleep(0.05)
            game.send_signal(signal.SIGABRT)
            self.assertEqual(game.wait(timeout=60), -signal.SIGABRT)
            crash = ws.data / "script" / "crash-replay.rep"
            self.assertTrue(crash.exists())
            lines = crash.read_text().splitlines()
            self.assertEqual(lines[:5],
                             ["zentrova-replay 1", "frame-time 0.0168", "hi-score 100000", "1", "10 Left"])
            self.assertIn("check 120 ", "\n".join(lines))

    @staticmethod
    def frames_traced(trace):
        return trace.read_bytes().count(b"\n") if trace.exists() else 0


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
