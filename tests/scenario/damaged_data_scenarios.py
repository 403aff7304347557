"""Damaged data: every file the game loads (each picture, sound, track, model, motion, model texture
and the stage) is in turn removed, cut in half and filled with random bytes, and a game is played
from START into the stage on that data. The game must never crash or hang, must end normally, must
say once, in one line naming the file, what it could not load, and must play on without it: a
picture or texture that is missing draws nothing and changes nothing else, a missing sound is
silent, a missing model or motion leaves the heroine flying the stage, a missing stage is empty.

The matrix is every file in the data folder times the three damages; the cases run two at a time."""

import json
import random
import shutil
import subprocess
import sys
import time
import unittest
import zlib
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

from gamerun import DATA, Workspace, replay_text
from stage_scenarios import PLAY_FROM, START

FRAMES = 3000  # about thirty seconds of the stage after the opening
HANG_SECONDS = 120  # a run takes about a second; one that takes this long has hung
PARALLEL = 2
# The player's own files in the data folder, written by the game rather than loaded from it.
PLAYER_FILES = {"script/score.dat", "script/crash-replay.rep"}
# Opened for the window's icon only, so a headless run never reads it.
WINDOW_ONLY = {"graph/icon.png"}


def play_lines():
    """START, then fire held while weaving, a lock-on released every few seconds, and the
    companions out now and then: most sounds and the heroine's motions come up."""
    lines, frame = list(START), PLAY_FROM
    while frame < FRAMES:
        lines += [f"{frame} Z Up", f"{frame + 60} Z", f"{frame + 120} X Down", f"{frame + 240} Z",
                  f"{frame + 300} Z C", f"{frame + 360} Z"]
        frame += 420
    return lines


def remove(path):
    path.unlink()


def cut_in_half(path):
    data = path.read_bytes()
    path.write_bytes(data[:len(data) // 2])


def fill_with_random_bytes(path):
    # The same bytes every run: the seed is the file's name.
    rng = random.Random(zlib.crc32(path.name.encode()))
    path.write_bytes(rng.randbytes(path.stat().st_size))


DAMAGES = {"removed": remove, "cut in half": cut_in_half, "random bytes": fill_with_random_bytes}


def data_files(folders):
    """The data files under these top-level folders, as paths relative to the data folder."""
    root = Path(DATA)
    files = []
    for folder in folders:
        for path in sorted((root / folder).rglob("*")):
            name = path.relative_to(root).as_posix()
            if path.is_file() and name not in PLAYER_FILES:
                files.append(name)
    return files


class Run:
    """One game on a data folder of its own; `relative` is damaged by `damage` first (or nothing)."""

    def __init__(self, relative=None, damage=None):
        self.relative, self.damage = relative, damage
        self.status, self.stderr, self.trace, self.hung = None, "", [], False

    def play(self, replay):
        with Workspace() as ws:
            if self.relative:
                self.damage_file(ws)
            trace = ws.path("t.jsonl")
            try:
                run = ws.run("--replay", replay, "--frames", FRAMES, "--trace", trace, timeout=HANG_SECONDS)
                self.status, self.stderr = run.returncode, run.stderr
            except subprocess.TimeoutExpired as error:
                self.hung, self.stderr = True, str(error)
            if trace.exists():
                self.trace = trace.read_text().splitlines()
        return self

    def damage_file(self, ws):
        # The workspace links the built folders in; the damaged file's folder becomes a copy.
        top = self.relative.split("/")[0]
        folder = ws.data / top
        if folder.is_symlink():
            source = folder.resolve()
            folder.unlink()
            shutil.copytree(source, folder)
        DAMAGES[self.damage](ws.data / self.relative)

    def name(self):
        return f"{self.relative} {self.damage}"


def first_difference(trace, baseline, normal=lambda frame: frame):
    """None when the traces (lists of trace lines) match, each frame seen through `normal`; else
    where and how they first part."""
    if len(trace) != len(baseline):
        return f"{len(trace)} frames, not {len(baseline)}"
    for got_line, want_line in zip(trace, baseline):
        if got_line == want_line:
            continue
        got, want = normal(json.loads(got_line)), normal(json.loads(want_line))
        if got != want:
            keys = sorted(k for k in want if got.get(k) != want.get(k))
            return f"frame {want['frame']} differs in {keys}"
    return None


def unheard(sound):
    """A frame as it would be without `sound`: the sound never starts, its track never plays."""
    def normal(frame):
        frame["sounds"] = [s for s in frame["sounds"] if s != sound]
        if sound.startswith("sound/") and frame["bgm"]:
            frame["bgm"]["playing"] = None
        return frame
    return normal


def flying_the_stage(trace):
    """From the opening's hand-over on, the heroine is always there."""
    flying = trace[PLAY_FROM:]
    return bool(flying) and not any('"player":null' in line for line in flying)


def enemies_came(trace):
    """Enemies came after the opening (which has its own)."""
    return any('"enemies":[{' in line for line in trace[PLAY_FROM:])


def without_pending_lines(frame):
    if frame["script"]:
        del frame["script"]["pending"]
    return frame


class DamagedData:
    """The checks shared by every kind of file; each kind adds what playing on without it means."""

    folders = ()
    baseline = None

    @classmethod
    def setUpClass(cls):
        cls.replay_ws = Workspace()
        cls.addClassCleanup(cls.replay_ws.close)
        cls.replay = cls.replay_ws.path("play.rep")
        cls.replay.write_text(replay_text(*play_lines()))
        started = time.monotonic()
        clean = Run().play(cls.replay)
        assert clean.status == 0 and clean.stderr == "", f"the undamaged game: {clean.status} {clean.stderr}"
        cls.baseline = clean.trace
        cases = [(name, damage) for name in data_files(cls.folders) for damage in DAMAGES]
        with ThreadPoolExecutor(PARALLEL) as pool:
            cls.runs = list(pool.map(lambda case: Run(*case).play(cls.replay), cases))
        print(f"{cls.__name__}: {len(data_files(cls.folders))} files x {len(DAMAGES)} damages = "
              f"{len(cases)} games in {time.monotonic() - started:.1f} s", file=sys.stderr)

    def each_run(self, check):
        for run in self.runs:
            with self.subTest(run.name()):
                check(run)

    def test_every_game_ends_normally_and_plays_every_frame(self):
        def check(run):
            self.assertFalse(run.hung, f"hung: {run.stderr}")
            self.assertEqual(run.status, 0, run.stderr[-2000:])
            self.assertEqual(len(run.trace), FRAMES)

        self.each_run(check)

    def test_each_damaged_file_is_said_once_in_one_line_naming_it(self):
        def check(run):
            lines = run.stderr.splitlines()
            if run.relative in WINDOW_ONLY:
                self.assertEqual(lines, [])
                return
            self.assertEqual(len(lines), 1, run.stderr)
            self.assertIn(run.relative, lines[0])

        self.each_run(check)

    def test_the_game_plays_on_without_it(self):
        self.each_run(self.plays_on)



class DamagedPictures(DamagedData, unittest.TestCase):
    """A picture draws nothing; nothing else about the game changes."""

    folders = ("graph",)

    def plays_on(self, run):
        self.assertIsNone(first_difference(run.trace, self.baseline))


class DamagedSounds(DamagedData, unittest.TestCase):
    """A sound or a track is silent; nothing else about the game changes."""

    folders = ("se", "sound")

    def test_the_replay_plays_most_sounds(self):
        heard = {sound for line in self.baseline for sound in json.loads(line)["sounds"]}
        self.assertGreaterEqual(len(heard), 8, heard)

    def plays_on(self, run):
        self.assertFalse(any(f'"{run.relative}"' in line for line in run.trace))
        self.assertIsNone(first_difference(run.trace, self.baseline, unheard(run.relative)))


class DamagedModels(DamagedData, unittest.TestCase):
    """The models, their motions and their textures: without a texture the model is drawn without
    it and nothing else changes; without a model or a motion the heroine still flies the stage."""

    folders = ("Oru", "ceo")

    def plays_on(self, run):
        if run.relative.endswith(".png"):
            self.assertIsNone(first_difference(run.trace, self.baseline))
            return
        self.assertTrue(flying_the_stage(run.trace))
        self.assertTrue(enemies_came(run.trace))


class DamagedStage(DamagedData, unittest.TestCase):
    """Without its stage the game plays an empty one; cut in half, it plays the half it has, which is
    all that thirty seconds of it reach."""

    folders = ("script",)

    def plays_on(self, run):
        if run.damage == "cut in half":
            self.assertIsNone(first_difference(run.trace, self.baseline, without_pending_lines))
            return
        self.assertTrue(flying_the_stage(run.trace))
        self.assertFalse(enemies_came(run.trace))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
