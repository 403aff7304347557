"""Two copies of the game on one data folder: copy B waits on the title in a real window (on an X
server of its own) while copy A, played by the autopilot, sets a record; then B is quit with a real
Escape key press. B's exit must keep A's record, not write back the one B read at its start."""

import os
import shutil
import struct
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from display_loss_runs import start_x_server  # noqa: E402
from xdotool_runs import WINDOW_BY, window_of, xdotool  # noqa: E402
from gamerun import GAME, Workspace  # noqa: E402

A_FRAMES = 20000  # the autopilot's first game scores well past 100000 by then



@unittest.skipUnless(shutil.which("xdotool"), "xdotool is not installed")
class TwoCopies(unittest.TestCase):

    def test_a_copy_quit_from_the_title_keeps_the_record_another_set_meanwhile(self):
        with Workspace() as ws:
            (ws.data / "script" / "score.dat").write_bytes(struct.pack("<i", 100000))
            server, display = start_x_server()
            self.addCleanup(server.kill)
            env = dict(os.environ, DISPLAY=display, **ws.xdg_env())
            env.pop("WAYLAND_DISPLAY", None)
            trace = ws.path("b.jsonl")
            b, window = self.start_b(ws, env, trace, display)
            # An inactive window stands still: B is given the focus and seen on the title first.
            self.assertEqual(xdotool(display, "windowfocus", "--sync", window).returncode, 0)
            self.wait_for_title(b, trace)

            a = subprocess.run([GAME, "--headless", "--data", str(ws.data), "--autopilot", "3",
                                "--frames", str(A_FRAMES)], env=env, capture_output=True, text=True, timeout=300)
            self.assertEqual(a.returncode, 0, a.stderr)
            record = ws.score()
            self.assertGreater(record, 100000, "copy A set no record")

            self.assertIsNone(b.poll(), "copy B ended on its own")
            xdotool(display, "keydown", "Escape")
            time.sleep(0.2)
            xdotool(display, "keyup", "Escape")
            _, stderr = b.communicate(timeout=120)
            self.assertEqual(b.returncode, 0, stderr)
            self.assertEqual(stderr, "")
            self.assertEqual(ws.score(), record)

    @staticmethod
    def wait_for_title(game, trace):
        deadline = time.monotonic() + WINDOW_BY
        while time.monotonic() < deadline and game.poll() is None:
            if trace.exists() and trace.read_bytes().count(b"\n") >= 60:
                return
            time.sleep(0.1)
        raise AssertionError("copy B never showed its title")

    def start_b(self, ws, env, trace, display):
        """Copy B and its window. A busy CI machine once saw B end before its window showed, within a
        second, so a B that ended so is started once more; a second ending fails with its words."""
        for tries_left in (1, 0):
            b = subprocess.Popen([GAME, "--data", str(ws.data), "--window", "--mute", "--trace", str(trace)],
                                 env=env, stderr=subprocess.PIPE, text=True)
            self.addCleanup(lambda b=b: b.poll() is None and b.kill())
            try:
                return b, window_of(b, display, "copy B's window")
            except AssertionError:
                if b.poll() is None or tries_left == 0:
                    raise



if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
