"""Key taps shorter than a frame, as a fast finger, a pad or a macro key makes them: pressed and
released between two frames, each is still one press. A player's game in a real window under
openbox, driven by xdotool: taps of Z with no time between press and release skip the splash and
choose START, and a tap of Escape quits."""

import json
import os
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from display_loss_runs import game_window, start_window_manager, start_x_server  # noqa: E402
from gamerun import GAME, Workspace  # noqa: E402

WAIT = 120  # seconds for what takes a fraction of one; a loaded machine draws slowly in software


class KeyTaps(unittest.TestCase):

    def test_taps_shorter_than_a_frame_choose_start_and_quit(self):
        with Workspace() as ws:
            server, display = start_x_server("1280x800x24")
            self.addCleanup(server.kill)
            start_window_manager(self, display)
            env = dict(os.environ, DISPLAY=display, **ws.xdg_env())
            env.pop("WAYLAND_DISPLAY", None)
            env.pop("SDL_VIDEODRIVER", None)
            trace = ws.path("t.jsonl")
            game = subprocess.Popen([GAME, "--data", str(ws.data), "--window", "--mute", "--trace", str(trace)],
                                    env=env, stderr=subprocess.PIPE, text=True)
            self.addCleanup(lambda: game.poll() is None and game.kill())
            game_window(display)

            def lines():
                """The trace's whole lines so far (the game may be writing the next)."""
                text = trace.read_text() if trace.exists() else ""
                return text[:text.rfind("\n") + 1].splitlines()

            def frames():
                return len(lines())

            def screens():
                return json.loads(lines()[-1])["system"]

            def wait_for(test, what):
                deadline = time.monotonic() + WAIT
                while game.poll() is None and time.monotonic() < deadline and not test():
                    time.sleep(0.05)
                self.assertTrue(test(), what)

            def tap(key):
                subprocess.run(["xdotool", "key", "--delay", "0", key], env=env, check=True)

            wait_for(lambda: frames() >= 30, "the title never ran")
            # Four taps skip the splash's steps and the fifth chooses START, each some frames apart.
            for _ in range(5):
                after = frames() + 20
                tap("z")
                wait_for(lambda: frames() >= after, "the title stopped")
            wait_for(lambda: "COpening" in screens(), "the taps never chose START")
            tap("Escape")
            _, stderr = game.communicate(timeout=WAIT)
            self.assertEqual(game.returncode, 0, stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
