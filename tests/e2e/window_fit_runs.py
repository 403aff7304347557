"""The window on a small desktop under a real window manager (openbox on a 1280x800 Xvfb): at
window_scale 2 and fit the whole window, its title bar and frame included, lies inside the
desktop's usable area, and is as large as fits there with the screen's proportions."""

import os
import re
import subprocess
import sys
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
sys.path.insert(0, str(Path(__file__).resolve().parent))
from display_loss_runs import game_window, start_window_manager, start_x_server  # noqa: E402
from gamerun import GAME, Workspace  # noqa: E402


def numbers(text):
    return [int(n) for n in re.findall(r"-?\d+", text)]


class WindowOnASmallDesktop(unittest.TestCase):

    def test_the_framed_window_fits_inside_the_usable_area(self):
        for scale in ("2", "fit"):
            with self.subTest(window_scale=scale), Workspace() as ws:
                server, display = start_x_server("1280x800x24")
                self.addCleanup(server.kill)
                start_window_manager(self, display)
                env = dict(os.environ, DISPLAY=display, **ws.xdg_env())
                env.pop("WAYLAND_DISPLAY", None)
                env.pop("SDL_VIDEODRIVER", None)
                settings = ws.root / "config" / "zentrova"
                settings.mkdir(parents=True)
                (settings / "settings.ini").write_text(f"window_scale = {scale}\n")
                game = subprocess.Popen([GAME, "--data", str(ws.data), "--window", "--mute"], env=env,
                                        stderr=subprocess.PIPE, text=True)
                self.addCleanup(lambda: game.poll() is None and game.kill())
                window = game_window(display)

                def x(*command):
                    return subprocess.run(command, env=env, capture_output=True, text=True, check=True).stdout

                # The frame as the window manager drew it, once the window has settled.
                time.sleep(2)
                area = numbers(x("xprop", "-root", "_NET_WORKAREA").split("=")[1])[:4]
                info = x("xwininfo", "-id", window)
                inner = [numbers(re.search(rf"{k}:.*", info).group())[0]
                         for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
                left, right, top, bottom = numbers(x("xprop", "-id", window, "_NET_FRAME_EXTENTS").split("=")[1])
                self.assertGreater(top, 0, "openbox gives the window a title bar")
                frame = (inner[0] - left, inner[1] - top, inner[0] + inner[2] + right, inner[1] + inner[3] + bottom)
                usable = (area[0], area[1], area[0] + area[2], area[1] + area[3])
                self.assertGreaterEqual(frame[0], usable[0], (frame, usable))
                self.assertGreaterEqual(frame[1], usable[1], (frame, usable))
                self.assertLessEqual(frame[2], usable[2], (frame, usable))
                self.assertLessEqual(frame[3], usable[3], (frame, usable))
                # As large as fits: the height is what the frame leaves, and the proportions 4:3.
                self.assertGreaterEqual(inner[3], usable[3] - usable[1] - top - bottom - 1)
                self.assertLessEqual(abs(inner[2] * 3 - inner[3] * 4), 4)
                subprocess.run(["xdotool", "key", "Escape"], env=env)
                game.communicate(timeout=60)
                self.assertEqual(game.returncode, 0)
                server.kill()
                server.wait()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
