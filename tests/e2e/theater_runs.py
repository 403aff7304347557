"""The replay theater in a real window (Xvfb in CI), on a stage that is only the final boss: the
autopilot's game is recorded headless, then watched. Opened at a moment (--at), the theater shows
exactly the picture watched straight through shows there, whether it seeks on from the start or,
for a recording without marks, goes back to its start after finding them; and watching keeps no
record. A second class drives the theater with real key presses on an X server of its own and
keeps its pictures (paused with the timeline and the keys held, and at 8x) in the review folder;
it also opens a saved replay from the title's REPLAYS, finds the theater there, and comes back to
REPLAYS with X."""

import os
import shutil
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from display_loss_runs import start_x_server  # noqa: E402
from game_runs import read_png, region  # noqa: E402
from xdotool_runs import window_of, xdotool  # noqa: E402
from gamerun import GAME, Workspace, read_trace  # noqa: E402

REVIEW = os.environ.get("ZENTROVA_REVIEW_DIR", "")
STAGE = (Path(__file__).resolve().parent.parent / "scenario" / "stages" / "boss.txt").read_text()
FRAMES = 4800  # the boss comes at once, the rescue after about 75 s


def first(trace, test):
    return next(f["frame"] for f in trace if test(f))


def without_marks(text):
    """The recording as the format before marks wrote it: none, so the theater finds them."""
    lines = text.splitlines()
    return "\n".join(["zentrova-replay 2"] + [line for line in lines[1:] if not line.startswith("mark ")]) + "\n"


def recorded_boss_game(ws):
    """(replay, trace) of the autopilot's game on the boss stage, headless."""
    ws.use_stage(STAGE)
    replay = ws.path("boss.rep")
    trace = ws.path("boss.jsonl")
    run = ws.run("--autopilot", 1, "--frames", FRAMES, "--record", replay, "--trace", trace)
    assert run.returncode == 0, run.stderr
    return replay, read_trace(trace)


class SeekInAWindow(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        cls.replay, trace = recorded_boss_game(cls.ws)
        boss = first(trace, lambda f: f["boss"])
        rescue = first(trace, lambda f: f["shield"])
        cls.unmarked = cls.ws.path("unmarked.rep")
        cls.unmarked.write_text(without_marks(cls.replay.read_text()))
        # The title, the heroine's first frames, either side of the boss's entry and of the rescue,
        # deep in the fight, and the recording's last frame.
        cls.targets = [300, 1400, boss - 1, boss, boss + 600, rescue - 1, rescue, rescue + 90, FRAMES - 1]
        shots = sorted({t for t in cls.targets} | {t + 1 for t in cls.targets})
        args = ["--window", "--unpaced", "--replay", cls.replay, "--frames", FRAMES]
        for frame in shots:
            args += ["--screenshot", f"{frame}:{cls.ws.path(f'straight-{frame}.png')}"]
        cls.straight = cls.ws.run(*args, headless=False, env={"SDL_AUDIODRIVER": "dummy"}, timeout=1500)

    def watched_at(self, replay, frame, shown, name):
        """The picture of frame `shown` in a window opened --at frame `frame`."""
        shot = self.ws.path(f"{name}-{frame}.png")
        run = self.ws.run("--window", "--unpaced", "--replay", replay, "--at", f"f{frame}", "--frames", shown,
                          "--screenshot", f"{shown}:{shot}", headless=False, env={"SDL_AUDIODRIVER": "dummy"})
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertTrue(shot.exists(), run.stderr)
        return shot.read_bytes()

    def test_opened_at_a_moment_it_shows_what_watching_straight_through_shows(self):
        self.assertEqual(self.straight.returncode, 0, self.straight.stderr)
        for frame in self.targets:
            with self.subTest(frame=frame):
                straight = self.ws.path(f"straight-{frame}.png").read_bytes()
                self.assertEqual(self.watched_at(self.replay, frame, frame, "at"), straight)

    def test_brought_back_to_its_start_and_on_again_it_shows_the_same(self):
        # Without marks the theater plays on to find them, then goes back to the frame it opened at:
        # from its start, in place. The next frame is then shown.
        self.assertEqual(self.straight.returncode, 0, self.straight.stderr)
        for frame in self.targets:
            with self.subTest(frame=frame):
                straight = self.ws.path(f"straight-{frame + 1}.png").read_bytes()
                self.assertEqual(self.watched_at(self.unmarked, frame, frame + 1, "back"), straight)

    def test_the_pictures_are_of_the_game_alone(self):
        rows = read_png(self.ws.path(f"straight-{self.targets[4]}.png"))[2]
        teal = [p for p in region(rows, 20, 552, 780, 560, 1) if p == (0, 0xC0, 0x7F) or p == (0, 0x7F, 0x7F)]
        self.assertLess(len(teal), 100, "no timeline in a screenshot")


class WatchingKeepsNoRecord(unittest.TestCase):

    def test_a_game_watched_to_a_new_record_leaves_the_files_as_they_were(self):
        with Workspace() as ws:
            # The autopilot's whole game on the shipped stage, which ends with the credits and a record.
            replay = ws.path("game.rep")
            trace = ws.path("game.jsonl")
            run = ws.run("--autopilot", 2, "--frames", 40000, "--record", replay, "--trace", trace)
            self.assertEqual(run.returncode, 0, run.stderr)
            frames = read_trace(trace)
            ended = first(frames, lambda f: f["ending"])
            self.assertGreater(max(f["score"] for f in frames), 100000, "the game sets a record")
            ws.score_path().unlink()
            replays = ws.root / "xdg" / "zentrova" / "replays"
            shutil.rmtree(replays, ignore_errors=True)
            # A key script without the high score it started from is watched too, not played.
            script = ws.path("script.rep")
            script.write_text("".join(line + "\n" for line in replay.read_text().splitlines()
                                      if not line.startswith(("hi-score", "check"))))
            for name in (replay, script):
                with self.subTest(replay=name.name):
                    run = ws.run("--window", "--unpaced", "--replay", name, "--at", f"f{ended - 300}", "--frames",
                                 ended + 300, headless=False, env={"SDL_AUDIODRIVER": "dummy"})
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertEqual(ws.score(), 100000)
                    self.assertFalse(replays.exists() and any(replays.iterdir()), "no run was kept")



def is_teal(p):
    r, g, b = p
    return r < 40 and 150 < g < 220 and 90 < b < 160


def is_orange(p):
    r, g, b = p
    return r > 200 and 80 < g < 170 and b < 80


# The keys-held overlay's boxes, 16 px square: the arrows as a cross, then Z X C over A B.
KEY_BOXES = [(702, 62), (684, 80), (702, 80), (720, 80), (742, 62), (760, 62), (778, 62), (742, 80), (760, 80)]


def keys_drawn(rows):
    """How many of the overlay's key boxes have both side edges drawn in a teal of the overlay."""
    def edge(x, y):
        return all(rows[y + i][x][0] < 40 and rows[y + i][x][1] > 110 and rows[y + i][x][2] > 110 for i in range(16))
    return sum(1 for x, y in KEY_BOXES if edge(x, y) and edge(x + 15, y))


@unittest.skipUnless(shutil.which("xdotool") and shutil.which("import"), "xdotool or ImageMagick is missing")
class TheaterByKeys(unittest.TestCase):
    """Real key presses reach the theater while the recording holds the game's keys. The window's
    own pixels are taken with ImageMagick, overlays and all."""

    def test_keys_pause_step_speed_up_and_leave(self):
        with Workspace() as ws:
            replay, trace = recorded_boss_game(ws)
            server, display = start_x_server()
            self.addCleanup(lambda: (server.kill(), server.wait()))
            env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", **ws.xdg_env())
            env.pop("WAYLAND_DISPLAY", None)
            game = subprocess.Popen([GAME, "--data", str(ws.data), "--window", "--replay", str(replay),
                                     "--at", "0:30"], env=env, stderr=subprocess.PIPE, text=True)
            self.addCleanup(lambda: game.poll() is None and game.kill())
            window = window_of(game, display, "the theater's window")
            self.assertEqual(xdotool(display, "windowfocus", "--sync", window).returncode, 0)
            time.sleep(2)

            paused = self.picture(ws, display, window, "paused")
            self.assertGreater(sum(map(is_teal, region(paused, 20, 553, 780, 560, 1))), 300, "the timeline's bar")
            self.assertGreater(sum(map(is_orange, region(paused, 600, 566, 780, 582, 1))), 20, "PAUSED")
            self.assertEqual(keys_drawn(paused), len(KEY_BOXES), "the keys held")

            for key in ("period", "period", "comma", "Up", "Up", "Up", "space"):
                self.press(display, key)
            time.sleep(0.5)
            fast = self.picture(ws, display, window, "8x")
            self.assertGreater(sum(map(is_orange, region(fast, 740, 566, 780, 582, 1))), 10, "8x")
            self.press(display, "t")
            self.press(display, "space")
            time.sleep(0.5)
            hidden = self.picture(ws, display, window, "keys-hidden")
            self.assertLess(keys_drawn(hidden), 3, "T hides the keys held")
            self.assertIsNone(game.poll(), "the theater stays open until it is left")

            self.press(display, "x")
            _, stderr = game.communicate(timeout=120)
            self.assertEqual(game.returncode, 0, stderr)
            # The boss stage has no ending line, and the game says so; nothing else is said.
            self.assertEqual([line for line in stderr.splitlines() if "script01.txt" not in line], [])

    def test_a_drifted_replay_stops_where_it_drifts_says_so_and_stays_open(self):
        with Workspace() as ws:
            replay, _ = recorded_boss_game(ws)
            lines = replay.read_text().splitlines()
            at = next(i for i, line in enumerate(lines) if line.startswith("check 1200 "))
            digits = lines[at].split()[2]
            lines[at] = "check 1200 " + ("1" if digits[0] == "0" else "0") + digits[1:]
            replay.write_text("\n".join(lines) + "\n")
            server, display = start_x_server()
            self.addCleanup(lambda: (server.kill(), server.wait()))
            env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", **ws.xdg_env())
            env.pop("WAYLAND_DISPLAY", None)
            game = subprocess.Popen([GAME, "--data", str(ws.data), "--window", "--replay", str(replay), "--at",
                                     "f1500"], env=env, stderr=subprocess.PIPE, text=True)
            self.addCleanup(lambda: game.poll() is None and game.kill())
            window = window_of(game, display, "the theater's window")
            self.assertEqual(xdotool(display, "windowfocus", "--sync", window).returncode, 0)
            time.sleep(2)
            drifted = self.picture(ws, display, window, "drifted")
            self.assertGreater(sum(map(is_orange, region(drifted, 100, 512, 700, 530, 1))), 100, "the drift's line")
            self.assertIsNone(game.poll(), "the theater stays open")
            self.press(display, "x")
            _, stderr = game.communicate(timeout=120)
            self.assertEqual(game.returncode, 3, stderr)
            self.assertIn("drifted from the replay at frame 1200", stderr)

    def test_a_replay_watched_from_replays_opens_the_theater_and_x_comes_back(self):
        with Workspace() as ws:
            ws.use_stage(STAGE)
            replay = ws.path("short.rep")
            run = ws.run("--autopilot", 1, "--frames", 1800, "--record", replay)
            self.assertEqual(run.returncode, 0, run.stderr)
            saved = ws.path("xdg") / "zentrova" / "replays"
            saved.mkdir(parents=True)
            (saved / "20241219-171205.rep").write_text(replay.read_text() + "final-reach boss\nfinal-score 41000\n")
            server, display = start_x_server()
            self.addCleanup(lambda: (server.kill(), server.wait()))
            env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", **ws.xdg_env())
            env.pop("WAYLAND_DISPLAY", None)
            trace = ws.path("home.jsonl")
            game = subprocess.Popen([GAME, "--data", str(ws.data), "--window", "--trace", str(trace)], env=env,
                                    stderr=subprocess.PIPE, text=True)
            self.addCleanup(lambda: game.poll() is None and game.kill())
            window = window_of(game, display, "the theater's window")
            self.assertEqual(xdotool(display, "windowfocus", "--sync", window).returncode, 0)
            time.sleep(1)
            for key in ("z", "z", "z", "z", "Down", "Down", "z"):
                self.press(display, key)
                time.sleep(0.2)
            self.press(display, "z")
            time.sleep(1.5)
            self.press(display, "space")
            time.sleep(0.5)
            watched = self.picture(ws, display, window, "from-replays")
            self.assertGreater(sum(map(is_orange, region(watched, 600, 566, 780, 582, 1))), 20, "PAUSED")
            self.press(display, "x")
            time.sleep(1)
            back = self.picture(ws, display, window, "back-on-replays")
            self.assertLess(sum(map(is_orange, region(back, 600, 566, 780, 582, 1))), 5, "the theater has gone")
            self.press(display, "Escape")
            _, stderr = game.communicate(timeout=120)
            self.assertEqual(game.returncode, 0, stderr)
            screens = [f["menu"] and f["menu"]["screen"] for f in read_trace(trace)]
            self.assertIn("replays", screens)
            self.assertEqual(screens[-1], "replays", "back on the screen the replay was watched from")

    def picture(self, ws, display, window, name):
        path = ws.path(name + ".png")
        taken = subprocess.run(["import", "-window", window, "-depth", "8", "-type", "TrueColor", f"png24:{path}"],
                               env=dict(os.environ, DISPLAY=display), capture_output=True, text=True, timeout=60)
        self.assertEqual(taken.returncode, 0, taken.stderr)
        if REVIEW:
            kept = Path(REVIEW) / "theater" / (name + ".png")
            kept.parent.mkdir(parents=True, exist_ok=True)
            shutil.copy(path, kept)
        width, height, rows = read_png(path)
        self.assertEqual((width, height), (800, 600))
        return rows

    @staticmethod
    def press(display, key):
        xdotool(display, "keydown", key)
        time.sleep(0.05)
        xdotool(display, "keyup", key)
        time.sleep(0.15)



if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
