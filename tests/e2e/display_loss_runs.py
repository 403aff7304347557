"""Losing the X server mid-game: the game, played by the autopilot in a real window on an X server of
its own, saves the record before it ends with status 1 and one line when that server is killed."""

import os
import struct
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from gamerun import GAME, Workspace  # noqa: E402

IN_PLAY_BY = 400  # seconds; a loaded machine draws slowly in software


def start_x_server():
    """An Xvfb on a display number it picks itself; (process, display)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                               "-nolisten", "tcp"], pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        display = numbers.readline().strip()
    return server, f":{display}"


class DisplayLoss(unittest.TestCase):

    def test_the_record_is_saved_before_the_game_ends_with_status_1_and_one_line(self):
        with Workspace() as ws:
            # A record of 2500 on disk: the 100000 the game plays for is a record not yet saved.
            (ws.data / "script" / "score.dat").write_bytes(struct.pack("<i", 2500))
            server, display = start_x_server()
            self.addCleanup(server.kill)
            trace = ws.path("t.jsonl")
            env = dict(os.environ, DISPLAY=display, **ws.xdg_env())
            env.pop("WAYLAND_DISPLAY", None)
            game = subprocess.Popen([GAME, "--data", str(ws.data), "--window", "--mute", "--unpaced",
                                     "--autopilot", "5", "--trace", str(trace)],
                                    env=env, stderr=subprocess.PIPE, text=True)
            self.addCleanup(lambda: game.poll() is None and game.kill())
            deadline = time.monotonic() + IN_PLAY_BY
            while game.poll() is None and time.monotonic() < deadline and not self.in_play(trace):
                time.sleep(0.1)
            self.assertIsNone(game.poll(), "the game ended before its display did")
            self.assertTrue(self.in_play(trace), "the heroine never came")
            server.kill()
            server.wait()
            _, stderr = game.communicate(timeout=120)
            self.assertEqual(game.returncode, 1, stderr)
            self.assertEqual(stderr.splitlines(), ["zentrova: the display went away; the high score 100000 is saved"])
            self.assertEqual(ws.score(), 100000)

    @staticmethod
    def in_play(trace):
        return trace.exists() and b'"player":{' in trace.read_bytes()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
