"""The mix at its loudest, heard through SDL's disk audio driver: the final boss at its densest
(the frame-cost benchmark's heaviest replay: some six hundred bullets, sixteen missiles, explosions
on explosions) at both volumes 100 stays under -0.5 dBFS, and is still loud. Played in a real
window, paced as a player sees it, on an X server of its own."""

import math
import os
import shutil
import struct
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from display_loss_runs import start_x_server  # noqa: E402
from gamerun import GAME, Workspace  # noqa: E402

BENCH = Path(__file__).resolve().parent.parent.parent / "bench" / "replays"
FRAMES = 6460  # the replay's densest stretch ends at 6450


def dbfs(sample):
    return 20 * math.log10(max(sample, 1) / 32768)


class LoudestMix(unittest.TestCase):

    def test_the_heaviest_scene_peaks_under_half_a_decibel_below_full_scale(self):
        with Workspace() as ws:
            shutil.copy(BENCH / "boss.txt", ws.data / "script" / "script01.txt")
            server, display = start_x_server()
            self.addCleanup(server.kill)
            audio = ws.path("mix.raw")
            env = dict(os.environ, DISPLAY=display, **ws.xdg_env(), SDL_AUDIODRIVER="disk",
                       SDL_DISKAUDIOFILE=str(audio))
            env.pop("WAYLAND_DISPLAY", None)
            env.pop("SDL_VIDEODRIVER", None)
            run = subprocess.run([GAME, "--data", str(ws.data), "--window", "--replay", str(BENCH / "heaviest.rep"),
                                  "--frames", str(FRAMES)], env=env, capture_output=True, text=True, timeout=900)
            self.assertEqual(run.returncode, 0, run.stderr)
            data = audio.read_bytes()
            samples = struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2])
            self.assertGreater(len(samples), 2 * 44100 * 90, "the whole replay was heard")
            peak = max(map(abs, samples))
            self.assertLess(dbfs(peak), -0.5, f"peak {peak}")
            self.assertGreater(dbfs(peak), -3.0, f"peak {peak}: the loudest scene should still be loud")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
