"""The light look in a real window (Xvfb in CI): the volley's and the heaviest scene's replays from
the frame-cost benchmark are played in both looks, with screenshots of the same frames. The two
runs play the same game (the same trace), and a player reads the same scene in both pictures: as
many enemies, bullets, missiles and lock-on markers, about as much smoke and as many fragments.
Each pair goes to the review folder side by side, full on the left, as effects/SCENE-FRAME.png."""

import os
import struct
import sys
import unittest
import zlib
from importlib.machinery import SourceFileLoader
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from game_runs import read_png, region  # noqa: E402
from gamerun import Workspace, read_trace  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent.parent
FRAME_COST = SourceFileLoader("frame_cost", str(ROOT / "bench" / "frame-cost")).load_module()
REVIEW = os.environ.get("ZENTROVA_REVIEW_DIR", "")
LOOKS = ("full", "light")


def write_png(path, rows):
    """An 8-bit RGB PNG of rows of (r, g, b) tuples."""
    height, width = len(rows), len(rows[0])
    raw = b"".join(b"\0" + bytes(channel for pixel in row for channel in pixel) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6)) +
                           chunk(b"IEND", b""))


def is_sphere_red(p):
    r, g, b = p
    return r > 150 and g < 60 and b < 60


def is_sphere_green(p):
    r, g, b = p
    return g > 150 and r < 60 and b < 60


def is_sphere_blue(p):
    r, g, b = p
    return b > 150 and r < 60 and g < 60


def is_enemy_fire(p):
    r, g, b = p
    return r > 200 and 40 < g < 140 and b > 120


def is_missile(p):
    r, g, b = p
    return b > 200 and g > 180 and r < 170


def is_smoke(p):
    r, g, b = p
    return 110 < r < 250 and abs(r - g) < 12 and abs(r - b) < 12


def is_fragment(p):
    return min(p) > 235


class EffectsInAWindow(unittest.TestCase):
    """Each scene's replay played in a window in each look, with the pictures of chosen frames."""

    SCENES = {"volley": (1560, 1585), "heaviest": (5810, 5850)}

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        cls.results, cls.pictures = {}, {}
        for scene in (s for s in FRAME_COST.SCENES if s.name in cls.SCENES):
            if scene.stage is not None:
                cls.ws.use_stage((FRAME_COST.REPLAYS / scene.stage).read_text())
            frames = cls.SCENES[scene.name]
            for look in LOOKS:
                cls.ws.score_path().unlink(missing_ok=True)
                args = ["--window", "--unpaced", "--effects", look, "--replay", FRAME_COST.REPLAYS / scene.replay,
                        "--frames", max(frames) + 1, "--trace", cls.ws.path(f"{scene.name}-{look}.jsonl")]
                for frame in frames:
                    args += ["--screenshot", f"{frame}:{cls.ws.path(f'{scene.name}-{frame}-{look}.png')}"]
                cls.results[scene.name, look] = cls.ws.run(*args, headless=False, env={"SDL_AUDIODRIVER": "dummy"},
                                                           timeout=900)
            for frame in frames:
                shots = [cls.ws.path(f"{scene.name}-{frame}-{look}.png") for look in LOOKS]
                if all(shot.exists() for shot in shots):
                    cls.pictures[scene.name, frame] = [read_png(shot)[2] for shot in shots]
                    if REVIEW:
                        kept = Path(REVIEW) / "effects" / f"{scene.name}-{frame}.png"
                        kept.parent.mkdir(parents=True, exist_ok=True)
                        full, light = cls.pictures[scene.name, frame]
                        write_png(kept, [a + [(0, 0, 0)] * 8 + b for a, b in zip(full, light)])

    def runs_of(self, scene):
        for look in LOOKS:
            result = self.results[scene, look]
            self.assertEqual(result.returncode, 0, f"{scene} in {look}: {result.stderr}")

    def counts(self, scene, frame, test):
        self.runs_of(scene)
        self.assertIn((scene, frame), self.pictures, f"no pictures of {scene} at frame {frame}")
        return [sum(map(test, region(rows, 0, 60, 800, 600, 2))) for rows in self.pictures[scene, frame]]

    def assertAlike(self, scene, test, low, high, at_least):
        for frame in self.SCENES[scene]:
            with self.subTest(frame=frame, what=test.__name__):
                full, light = self.counts(scene, frame, test)
                self.assertGreater(full, at_least)
                self.assertGreaterEqual(light, full * low, f"full {full}, light {light}")
                self.assertLessEqual(light, full * high, f"full {full}, light {light}")

    def test_both_looks_play_the_same_game(self):
        for scene in self.SCENES:
            self.runs_of(scene)
            traces = [read_trace(self.ws.path(f"{scene}-{look}.jsonl")) for look in LOOKS]
            self.assertEqual(traces[0], traces[1], scene)

    def test_the_heaviest_scene_shows_the_same_enemies_and_fire(self):
        for test in (is_sphere_red, is_sphere_green, is_sphere_blue, is_enemy_fire):
            self.assertAlike("heaviest", test, 0.9, 1.1, 300)

    def test_the_heaviest_scene_keeps_its_fragments(self):
        self.assertAlike("heaviest", is_fragment, 0.6, 1.2, 1500)

    def test_the_volley_shows_the_same_missiles_and_markers(self):
        for test in (is_missile, is_sphere_green):
            self.assertAlike("volley", test, 0.9, 1.1, 60)

    def test_the_volley_keeps_its_smoke(self):
        self.assertAlike("volley", is_smoke, 0.6, 1.5, 1500)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
