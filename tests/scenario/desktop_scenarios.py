"""The player's own files, headless from replays made here: a settings file with a bad line or
none at all still starts the game; a --data folder that isn't there or holds no game data is one
line and touches no record; the record is on disk from the game-over screen on, even when
the game is killed right after; every game becomes last.rep and the best-scoring one best.rep, and
watching either one replays it exactly without touching the player's files."""

import os
import re
import signal
import struct
import subprocess
import sys
import time
import unittest

from gamerun import GAME, Workspace, read_trace, replay_text
from stage_scenarios import START, shooting_lines

GAME_OVER_BY = 9000  # a heroine who never moves is shot down well before this frame


def write_score(ws, value):
    (ws.data / "script" / "score.dat").write_bytes(struct.pack("<i", value))


def game_over_frame(trace):
    return next(f["frame"] for f in trace if "CGameSystem" in f["system"] and f["player"] is None)


def played_replay(ws, name, shoot_until=None):
    """START, then either standing still or shooting and weaving until `shoot_until`."""
    lines = list(START)
    if shoot_until:
        lines += shooting_lines(shoot_until)
        lines.append(str(int(lines[-1].split()[0]) + 60))
    path = ws.path(name)
    path.write_text(replay_text(*lines))
    return path


def runs_folder(ws):
    return ws.root / "xdg" / "zentrova" / "replays"


def final_score(path):
    lines = path.read_text().splitlines()
    assert lines[-1].startswith("final-score "), lines[-1]
    return int(lines[-1].split()[1])


class SettingsFile(unittest.TestCase):

    def test_each_bad_line_is_one_warning_and_the_game_starts(self):
        with Workspace() as ws:
            folder = ws.root / "config" / "zentrova"
            folder.mkdir(parents=True)
            path = folder / "settings.ini"
            cases = [
                (None, []),
                ("effects_volume = 40\nmusic_volume = loud\nkey_fire = Space\n",
                 [f"zentrova: {path}:2: music_volume: a whole number from 0 to 100 is needed; using 100"]),
                ("[keys]\nkey_fire = Jump\nspeed = 3\n",
                 [f"zentrova: {path}:2: key_fire: no keyboard key is called \"Jump\"; using Z",
                  f"zentrova: {path}:3: speed: unknown setting; ignored"]),
            ]
            for text, warnings in cases:
                with self.subTest(text=text):
                    if text is not None:
                        path.write_text(text)
                    run = ws.run("--frames", 10)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertEqual(run.stderr.splitlines(), warnings)
            path.unlink()
            path.mkdir()
            run = ws.run("--frames", 10)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
            self.assertIn("cannot be read", run.stderr)


class RecordAtGameOver(unittest.TestCase):

    def test_the_record_is_on_disk_when_the_game_is_killed_after_game_over(self):
        with Workspace() as ws:
            # The file holds less than the 100000 the HUD shows from the start: the game over
            # must put that record on disk, as the exit write would have.
            write_score(ws, 2500)
            replay = played_replay(ws, "still.rep")
            trace = ws.path("t.jsonl")
            # The replay ends with START; the frame count keeps her standing still until the game is over.
            game = subprocess.Popen([GAME, "--headless", "--data", str(ws.data), "--replay", str(replay),
                                     "--frames", "1000000", "--trace", str(trace)], stderr=subprocess.DEVNULL,
                                    env=dict(os.environ, **ws.xdg_env()))
            deadline = time.monotonic() + 300
            while game.poll() is None and time.monotonic() < deadline and not self.over(trace):
                time.sleep(0.02)
            game.send_signal(signal.SIGKILL)
            self.assertEqual(game.wait(timeout=60), -signal.SIGKILL)
            self.assertEqual(ws.score(), 100000)
            self.assertTrue((runs_folder(ws) / "last.rep").exists())

    @staticmethod
    def over(trace):
        if not trace.exists():
            return False
        return any(b'"CGameSystem"' in line and b'"player":null' in line
                   for line in trace.read_bytes().splitlines()[:-1])


class SavedRuns(unittest.TestCase):
    """Two games on one player's disk: a good one, then a poor one."""

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        cls.scores = []
        for name, shoot_until in (("good.rep", 5000), ("poor.rep", None)):
            trace = cls.ws.path(name + ".jsonl")
            run = cls.ws.run("--replay", played_replay(cls.ws, name, shoot_until), "--frames", GAME_OVER_BY,
                             "--trace", trace)
            assert run.returncode == 0, run.stderr
            frames = read_trace(trace)
            over = game_over_frame(frames)
            cls.scores.append(frames[over - 2]["score"])
        cls.last = runs_folder(cls.ws) / "last.rep"
        cls.best = runs_folder(cls.ws) / "best.rep"

    def test_last_is_the_poor_game_and_best_the_good_one(self):
        good, poor = self.scores
        self.assertGreater(good, poor)
        self.assertEqual(final_score(self.last), poor)
        self.assertEqual(final_score(self.best), good)
        # Each game has a file of its own besides, named by when it ended (a second game of the same
        # second numbered -2): the good game's first.
        def ended(path):
            second, _, number = path.stem.partition("-")[2].partition("-")
            return path.stem[:8], second, int(number or 1)
        own = sorted((p for p in runs_folder(self.ws).iterdir() if p.name not in ("best.rep", "last.rep")),
                     key=ended)
        self.assertEqual([final_score(p) for p in own], [good, poor])
        self.assertTrue(all(re.fullmatch(r"\d{8}-\d{6}(-\d+)?\.rep", p.name) for p in own), own)

    def test_watching_a_saved_run_replays_it_exactly_and_keeps_nothing(self):
        # The player's record has moved on since the run was played; the run starts from its own.
        write_score(self.ws, 999999)
        before = {p: p.read_bytes() for p in (self.last, self.best)}
        for path, score in ((self.best, self.scores[0]), (self.last, self.scores[1])):
            with self.subTest(run=path.name):
                trace = self.ws.path("watch.jsonl")
                run = self.ws.run("--replay", path, "--frames", GAME_OVER_BY, "--trace", trace)
                self.assertEqual(run.returncode, 0, run.stderr)
                frames = read_trace(trace)
                over = game_over_frame(frames)
                self.assertEqual(frames[over - 2]["score"], score)
                self.assertEqual(frames[0]["hiscore"], 100000)
                self.assertEqual(self.ws.score(), 999999)
                self.assertEqual({p: p.read_bytes() for p in (self.last, self.best)}, before)


class DataFolderOption(unittest.TestCase):
    """--data at a folder that isn't there, or holds no game data, is one line and status 2, and
    touches no high score: a normal run afterwards shows the data folder's own record."""

    def run_game(self, ws, *args):
        return subprocess.run([GAME, "--headless", *map(str, args)], capture_output=True, text=True, timeout=120,
                              env=dict(os.environ, **ws.xdg_env()))

    def test_a_missing_or_empty_data_folder_is_one_line_and_status_2(self):
        with Workspace() as ws:
            empty = ws.path("empty")
            empty.mkdir()
            not_folder = ws.path("a-file")
            not_folder.write_text("not a folder\n")
            long_missing = ws.path("m" * 4000)
            cases = [(ws.path("missing"), f"zentrova: --data {ws.path('missing')}: no such folder"),
                     (not_folder, f"zentrova: --data {not_folder}: not a folder"),
                     (empty, f"zentrova: no game data in {empty}")]
            for folder, line in cases:
                with self.subTest(folder=folder.name):
                    run = self.run_game(ws, "--data", folder, "--frames", 30)
                    self.assertEqual((run.returncode, run.stderr.splitlines()), (2, [line]))
            run = self.run_game(ws, "--data", long_missing, "--frames", 30)
            self.assertEqual(run.returncode, 2)
            self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr[:300])
            self.assertLess(len(run.stderr), 120, run.stderr[:300])
            self.assertEqual(list(empty.iterdir()), [])
            self.assertFalse((ws.root / "xdg").exists(), "a refused run kept a high score somewhere")

    def test_after_a_run_on_an_empty_folder_the_data_folders_record_is_shown(self):
        with Workspace() as ws:
            write_score(ws, 149401)
            # What an older game left behind from a run on an empty folder.
            user_copy = ws.root / "xdg" / "zentrova" / "score.dat"
            user_copy.parent.mkdir(parents=True)
            user_copy.write_bytes(struct.pack("<i", 100000))
            empty = ws.path("empty")
            empty.mkdir()
            self.assertEqual(self.run_game(ws, "--data", empty, "--frames", 30).returncode, 2)
            trace = ws.path("t.jsonl")
            run = ws.run("--frames", 30, "--trace", trace)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(run.stderr, "")
            self.assertEqual({f["hiscore"] for f in read_trace(trace)}, {149401})
            self.assertEqual(ws.score(), 149401)
            self.assertEqual(struct.unpack("<i", user_copy.read_bytes())[0], 100000)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
