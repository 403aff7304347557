"""The game in a real window (Xvfb in CI): a replay through the title with screenshots checked by
pixel probes, its sounds through SDL's disk audio driver, and the same replays giving the same
trace on the gl and the headless backends. Also what the other window runs share: reading PNGs and
the outline of a test of chosen moments of a replay in a window."""

import os
import shutil
import struct
import sys
import unittest
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from gamerun import REPLAYS, Workspace, read_trace, replay_text  # noqa: E402

REVIEW = os.environ.get("ZENTROVA_REVIEW_DIR", "")


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG without interlace."""
    data = Path(path).read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, color, _, _, interlace = header
    assert depth == 8 and color in (2, 6) and interlace == 0, "unexpected PNG layout"
    channels = 3 if color == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def region(rows, x0, y0, x1, y1, step=2):
    return [rows[y][x] for y in range(y0, y1, step) for x in range(x0, x1, step)]


def mean_brightness(pixels):
    return sum(sum(p) for p in pixels) / (3 * len(pixels))


def is_menu_orange(p):
    r, g, b = p
    return r > 200 and 80 < g < 170 and b < 80


def read_samples(path):
    """Interleaved 16-bit stereo samples as written by SDL's disk driver."""
    data = Path(path).read_bytes()
    return struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2])


class MomentsInAWindow(unittest.TestCase):
    """The outline of a test of chosen moments of a game in a window: a headless run finds their
    frames on its trace, the replay is played again in a window with a screenshot of each, and the
    tests probe the pictures. A subclass's setUpClass makes `cls.ws`, then calls these."""

    @classmethod
    def headless_trace(cls, *args):
        """The trace of a headless run with `args`, which must end normally."""
        trace = cls.ws.path("h.jsonl")
        run = cls.ws.run(*args, "--trace", trace)
        assert run.returncode == 0, run.stderr
        return read_trace(trace)

    @classmethod
    def play_in_window(cls, replay, frames, *options, review=None, timeout=600):
        """Plays `replay` in a window with `options` up to the last of `frames` ({name: frame}), the
        picture of each saved as NAME.png. With `review` ("folder/name-{name}.png") and a review
        folder given, the pictures of a run that ended normally are kept there too."""
        args = ["--window", *options, "--replay", replay, "--frames", max(frames.values()) + 1]
        for name, frame in frames.items():
            args += ["--screenshot", f"{frame}:{cls.ws.path(name + '.png')}"]
        cls.result = cls.ws.run(*args, headless=False, env={"SDL_AUDIODRIVER": "dummy"}, timeout=timeout)
        if REVIEW and review and cls.result.returncode == 0:
            for name in frames:
                kept = Path(REVIEW) / review.format(name=name)
                kept.parent.mkdir(parents=True, exist_ok=True)
                shutil.copy(cls.ws.path(name + ".png"), kept)

    def rows(self, name):
        """The pixel rows of the window's picture `name`."""
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        path = self.ws.path(name + ".png")
        self.assertTrue(path.exists(), f"no screenshot {name}: {self.result.stderr}")
        width, height, rows = read_png(path)
        self.assertEqual((width, height), (800, 600))
        return rows


class TitleInAWindow(unittest.TestCase):
    """title-exit.rep: Z at frames 10, 20, 30 skip the splash, Z at 40 opens the menu, Down at 50 and
    Z at 59 choose EXIT."""

    SHOTS = {4: "fade", 15: "splash", 35: "pressz", 55: "menu"}

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        args = ["--window", "--replay", REPLAYS / "title-exit.rep", "--frames", 600,
                "--trace", cls.ws.path("gl.jsonl")]
        for frame, name in cls.SHOTS.items():
            args += ["--screenshot", f"{frame}:{cls.ws.path(name + '.png')}"]
        cls.audio = cls.ws.path("audio.raw")
        cls.result = cls.ws.run(*args, headless=False,
                             env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(cls.audio)})

    def shot(self, name):
        path = self.ws.path(name + ".png")
        self.assertTrue(path.exists(), f"no screenshot {name}: {self.result.stderr}")
        width, height, rows = read_png(path)
        self.assertEqual((width, height), (800, 600))
        return rows

    def test_run_ends_by_exit_and_saves_the_high_score(self):
        self.assertEqual(self.result.returncode, 0, self.result.stderr)
        self.assertEqual(read_trace(self.ws.path("gl.jsonl"))[-1]["quit"], 1)
        self.assertEqual(self.ws.score(), 100000)

    def test_first_frames_are_nearly_white(self):
        self.assertGreater(mean_brightness(region(self.shot("fade"), 0, 0, 800, 600, 16)), 220)

    def test_skipped_to_splash_picture_shows_without_white(self):
        pixels = region(self.shot("splash"), 0, 0, 800, 600, 4)
        bright = sum(1 for p in pixels if min(p) > 150)
        self.assertGreater(bright, len(pixels) // 200, "the splash picture is black")
        self.assertLess(mean_brightness(pixels), 200, "the splash is still behind white")
        self.assertGreater(len(set(pixels)), 20, "the splash picture is flat")

    def test_press_z_key_is_orange_around_y_330(self):
        rows = self.shot("pressz")
        band = region(rows, 250, 325, 550, 370, 1)
        self.assertGreater(sum(map(is_menu_orange, band)), 100)
        self.assertEqual(sum(map(is_menu_orange, region(rows, 250, 250, 550, 300, 1))), 0)

    def test_menu_shows_start_and_exit(self):
        rows = self.shot("menu")
        for top in (400, 460):
            self.assertGreater(sum(map(is_menu_orange, region(rows, 100, top, 220, top + 35, 1))), 50, top)

    def test_menu_sounds_reach_the_audio_device(self):
        samples = read_samples(self.audio)
        rate = 44100 * 2
        self.assertGreater(len(samples), rate, "less than a second was recorded")
        # The frame-time measurement and the splash are silent; the cursor and decide sounds are not.
        self.assertEqual(max(map(abs, samples[:rate // 2])), 0)
        self.assertGreater(max(map(abs, samples)), 1000)


class SilentTitle(unittest.TestCase):
    """A replay that never reaches the menu makes no sound at all."""

    def test_no_keys_no_sound(self):
        with Workspace() as ws:
            replay = ws.path("idle.rep")
            replay.write_text(replay_text("1"))
            audio = ws.path("audio.raw")
            run = ws.run("--window", "--replay", replay, "--frames", 90, headless=False,
                         env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(audio)})
            self.assertEqual(run.returncode, 0, run.stderr)
            samples = read_samples(audio)
            self.assertGreater(len(samples), 0)
            self.assertEqual(max(map(abs, samples)), 0)


class BenchmarkSwitches(unittest.TestCase):
    """A replay timed in a window is watched straight through in the game's own loop, not in the
    theater, whose keys and timeline are no part of a player's frame: --frame-times writes every
    frame and --frame-parts takes its frame apart in both looks."""

    def test_a_timed_replay_writes_every_frame_and_takes_its_frame_apart(self):
        with Workspace() as ws:
            times = ws.path("times.txt")
            run = ws.run("--window", "--unpaced", "--replay", REPLAYS / "title-exit.rep", "--frames", 41,
                         "--frame-times", times, "--frame-parts", 40, headless=False,
                         env={"SDL_AUDIODRIVER": "dummy"})
            self.assertEqual(run.returncode, 0, run.stderr)
            frames = [int(line.split()[0]) for line in times.read_text().splitlines()]
            self.assertEqual(frames, list(range(1, 42)))
            wholes = [line.split()[0] for line in run.stdout.splitlines() if "whole frame" in line]
            self.assertEqual(wholes, ["full", "light"], run.stdout)


class SameTraceOnBothBackends(unittest.TestCase):
    """One recording, played in a window and headless, gives byte-identical traces and no drift."""

    def test_title_and_bot_runs_trace_the_same(self):
        with Workspace() as ws:
            bot = ws.bot_replay(seed=4, frames=600)
            recorded = ws.run("--replay", bot, "--frames", 600, "--record", ws.path("bot-rec.rep"))
            self.assertEqual(recorded.returncode, 0, recorded.stderr)
            for name, replay, frames in (("title", REPLAYS / "title-start.rep", 240),
                                         ("bot", ws.path("bot-rec.rep"), 600)):
                with self.subTest(replay=name):
                    traces = {}
                    for backend, headless in (("gl", False), ("headless", True)):
                        extra = [] if headless else ["--window"]
                        trace = ws.path(f"{name}-{backend}.jsonl")
                        run = ws.run(*extra, "--replay", replay, "--frames", frames, "--trace", trace,
                                     headless=headless, env={"SDL_AUDIODRIVER": "dummy"})
                        self.assertEqual(run.returncode, 0, run.stderr)
                        traces[backend] = trace.read_bytes()
                    self.assertEqual(traces["gl"], traces["headless"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
