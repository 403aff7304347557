"""The game on a desktop that lacks something: no display at all, or no sound device. Each says so
in one line; without a display the game ends with status 1, without sound it plays on silent."""

import os
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from gamerun import Workspace  # noqa: E402


def without_display():
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
    return env


class StartUpMessages(unittest.TestCase):

    def test_no_display_is_one_line_and_status_1_with_or_without_the_start_dialog(self):
        with Workspace() as ws:
            for args in ([], ["--window"], ["--fullscreen"]):
                with self.subTest(args=args):
                    run = ws.run(*args, headless=False, env=None, clear_env=without_display(), timeout=60)
                    self.assertEqual(run.returncode, 1, run.stderr)
                    lines = run.stderr.splitlines()
                    self.assertEqual(len(lines), 1, run.stderr)
                    self.assertIn("no display", lines[0])

    def test_no_sound_device_plays_silent_with_one_line_at_most(self):
        with Workspace() as ws:
            # A card that no machine has: ALSA fails to open it however many cards there are.
            run = ws.run("--window", "--frames", 30, headless=False,
                         env={"SDL_AUDIODRIVER": "alsa", "AUDIODEV": "hw:97"})
            self.assertEqual(run.returncode, 0, run.stderr)
            lines = run.stderr.splitlines()
            self.assertLessEqual(len(lines), 1, run.stderr)
            self.assertTrue(all("sound" in line for line in lines), run.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
