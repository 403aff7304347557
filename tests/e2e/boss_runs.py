"""The final boss in a real window (Xvfb in CI). The autopilot plays the boss stage headless and its
keys are recorded; the recording is played again in the window, with screenshots of every stage of
the boss, of the rescue and of the standing shield, and once more as far as the standing shield with
the shield's pictures taken away, to see her without it. The screenshots are kept in the review
folder."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from game_runs import MomentsInAWindow, read_png, region  # noqa: E402
from gamerun import Workspace  # noqa: E402

STAGE = (Path(__file__).resolve().parent.parent / "scenario" / "stages" / "boss.txt").read_text()
FRAMES = 12000


def is_boss_orange(p):
    r, g, b = p
    return r > 200 and 80 < g < 170 and b < 70


def is_gold(p):
    r, g, b = p
    return r > 200 and 150 < g < 220 and b < 110


def first(trace, test):
    return next(f["frame"] for f in trace if test(f))


def is_hers(p):
    """The colours of her model: the cyan of her suit and boots, its white, her brown hair."""
    r, g, b = p
    cyan = b > 180 and g > 140 and r < 150
    white = min(p) > 170 and abs(r - b) < 40
    hair = 90 <= r <= 210 and 40 <= g <= 150 and b < 110 and r > g > b
    return cyan or white or hair


def colour_distance(p, q):
    return sum((a - b) ** 2 for a, b in zip(p, q)) ** 0.5


def without_pictures(ws, names):
    """Makes the workspace's picture folder a copy of links without the named pictures, which then
    draw nothing."""
    graph = ws.data / "graph"
    built = graph.resolve()
    graph.unlink()
    graph.mkdir()
    for picture in built.iterdir():
        if picture.name not in names:
            (graph / picture.name).symlink_to(picture)


class BossInAWindow(MomentsInAWindow):

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        cls.ws.use_stage(STAGE)
        replay = cls.ws.path("boss.rep")
        trace = cls.headless_trace("--autopilot", 1, "--frames", FRAMES, "--record", replay)

        # The boss flashes white on a frame it is hit, so its pictures are taken on frames it is not.
        unhit = {f["frame"] for before, f in zip(trace, trace[1:])
                 if f["boss"] and before["boss"] and f["boss"]["hp"] == before["boss"]["hp"]}

        def boss_at(pattern, time):
            return first(trace, lambda f: f["boss"] and f["boss"]["pattern"] == pattern and f["boss"]["time"] >= time
                         and f["frame"] in unhit)

        frames = {
            "stage1": boss_at(102, 6.0),
            "stage2": boss_at(103, 6.0),
            "event": boss_at(104, 9.0),
            "rescue-portrait": first(trace, lambda f: f["shield"] and f["shield"]["time"] >= 4.0),
            "rescue-burst": first(trace, lambda f: f["shield"] and f["shield"]["time"] >= 6.0),
            "shield": first(trace, lambda f: f["shield"] and f["shield"]["time"] >= 16.0),
            "waves": boss_at(105, 3.0),
            "pass": boss_at(106, 1.0),
            "barrage": boss_at(108, 16.0),
            "last-stand": boss_at(109, 5.0),
            "death": first(trace, lambda f: f["boss"] and f["boss"]["pattern"] == 109 and f["boss"]["hp"] <= 0) + 120,
        }
        # The window starts from the same high score as the recording did.
        cls.ws.score_path().unlink(missing_ok=True)
        # Unpaced: the frames and their pictures are the same, only sooner.
        cls.play_in_window(replay, frames, "--unpaced", review="boss/{name}.png", timeout=900)
        cls.trace, cls.frames = trace, frames

        # The same game without the shield's pictures: the same frames, her unshielded.
        cls.bare = Workspace()
        cls.addClassCleanup(cls.bare.close)
        cls.bare.use_stage(STAGE)
        without_pictures(cls.bare, {"ceo_03.png", "ceo_04.png"})
        cls.bare_shot = cls.bare.path("shield-bare.png")
        cls.bare_result = cls.bare.run("--window", "--unpaced", "--replay", replay, "--frames", frames["shield"] + 1,
                                       "--screenshot", f"{frames['shield']}:{cls.bare_shot}", headless=False,
                                       env={"SDL_AUDIODRIVER": "dummy"}, timeout=900)

    def test_the_orange_boss_is_on_screen_in_its_stages(self):
        for name in ("stage1", "stage2", "event", "barrage"):
            with self.subTest(name):
                pixels = region(self.rows(name), 0, 60, 800, 600, 2)
                self.assertGreater(sum(map(is_boss_orange, pixels)), 150)

    def test_the_standing_shield_glows_gold_around_her(self):
        pixels = region(self.rows("shield"), 0, 60, 800, 600, 2)
        self.assertGreater(sum(map(is_gold, pixels)), 100)

    def test_she_shows_through_the_standing_shield_as_without_it(self):
        """Where her model's colours are at her position without the shield, nearly all of them are
        still there, barely tinted, inside the standing shield."""
        self.assertEqual(self.bare_result.returncode, 0, self.bare_result.stderr)
        _, _, bare = read_png(self.bare_shot)
        shielded = self.rows("shield")
        hit_x, hit_y = next(f for f in self.trace if f["frame"] == self.frames["shield"])["player"]["hit"]
        # Her figure at her starting depth reaches about this far around her hit point.
        rows = range(max(0, int(hit_y) - 50), min(600, int(hit_y) + 100))
        columns = range(max(0, int(hit_x) - 70), min(800, int(hit_x) + 55))
        hers = [(x, y) for y in rows for x in columns if is_hers(bare[y][x])]
        self.assertGreater(len(hers), 1500, "her figure is not where the trace puts her")
        kept = sum(1 for x, y in hers if colour_distance(shielded[y][x], bare[y][x]) < 60)
        self.assertGreater(kept / len(hers), 0.75, f"{kept} of her {len(hers)} pixels show through the shield")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
