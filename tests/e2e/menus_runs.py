"""OPTIONS driven from the keyboard in a player's window (openbox, keys sent with xdotool): the
music turned down to nothing, heard through SDL's disk audio driver as the stage's theme going
silent, and the heroine's left key moved to J; then back to the title, START, and J flies her left
while the arrow no longer does. settings.ini holds the two changes and nothing else."""

import json
import os
import struct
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


def loudest(samples_bytes):
    samples = struct.unpack("<%dh" % (len(samples_bytes) // 2), samples_bytes[:len(samples_bytes) // 2 * 2])
    return max(map(abs, samples), default=0)


class OptionsWithKeys(unittest.TestCase):

    def test_the_music_and_a_key_changed_in_options_are_kept_and_take_effect(self):
        with Workspace() as ws:
            server, display = start_x_server("1280x800x24")
            self.addCleanup(server.kill)
            start_window_manager(self, display)
            audio = ws.path("audio.raw")
            env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=str(audio),
                       **ws.xdg_env())
            env.pop("WAYLAND_DISPLAY", None)
            env.pop("SDL_VIDEODRIVER", None)
            trace = ws.path("t.jsonl")
            game = subprocess.Popen([GAME, "--data", str(ws.data), "--window", "--trace", str(trace)], env=env,
                                    stderr=subprocess.PIPE, text=True)
            self.addCleanup(lambda: game.poll() is None and game.kill())
            game_window(display)

            def last():
                text = trace.read_text() if trace.exists() else ""
                lines = text[:text.rfind("\n") + 1].splitlines()
                return json.loads(lines[-1]) if lines else None

            def wait_for(test, what):
                deadline = time.monotonic() + WAIT
                while game.poll() is None and time.monotonic() < deadline:
                    frame = last()
                    if frame is not None and test(frame):
                        return frame
                    time.sleep(0.05)
                self.fail(what)

            def tap(key, then=lambda frame: True, what="the game stopped"):
                """A key pressed and let go, then frames until `then` holds."""
                after = last()["frame"] + 3
                subprocess.run(["xdotool", "key", "--delay", "30", key], env=env, check=True)
                return wait_for(lambda f: f["frame"] >= after and then(f), what)

            def menu(f):
                return f["menu"] or {}

            wait_for(lambda f: f["frame"] >= 30, "the title never ran")
            for _ in range(4):
                tap("z")
            wait_for(lambda f: menu(f).get("title") == 0, "no title menu")
            tap("Up")
            tap("Up", lambda f: menu(f).get("title") == 4, "the cursor never reached OPTIONS")
            tap("z", lambda f: menu(f).get("screen") == "options", "OPTIONS did not open")
            tap("Down")
            tap("z", lambda f: menu(f).get("page") == "sound", "SOUND did not open")

            # A step down starts the stage's theme at 95; twenty more take it to nothing.
            tap("Left", lambda f: f["bgm"]["playing"], "the music never played")
            time.sleep(1.0)
            heard_from = audio.stat().st_size
            time.sleep(1.0)
            loud = loudest(audio.read_bytes()[heard_from:])
            for _ in range(19):
                tap("Left")
            time.sleep(0.5)
            quiet_from = audio.stat().st_size
            time.sleep(1.0)
            quiet = loudest(audio.read_bytes()[quiet_from:])
            self.assertGreater(loud, 200, "the theme was heard at 95")
            self.assertEqual(quiet, 0, "and not at all at 0")

            tap("x", lambda f: menu(f).get("page") == "pages", "SOUND did not close")
            tap("Down")
            tap("z", lambda f: menu(f).get("page") == "controls", "CONTROLS did not open")
            tap("z", lambda f: menu(f).get("question") == 1, "LEFT never asked for its key")
            tap("j", lambda f: menu(f).get("question") == 0, "J was not taken")
            tap("x")
            tap("x", lambda f: menu(f).get("screen") is None, "OPTIONS did not close")
            self.assertEqual((ws.root / "config" / "zentrova" / "settings.ini").read_text(),
                             "music_volume = 0\nkey_left = J\n")

            # Round past EXIT to START; the opening, then the heroine.
            tap("Down")
            tap("Down", lambda f: menu(f).get("title") == 0, "the cursor never came round to START")
            tap("z")
            start = wait_for(lambda f: f["player"] is not None and f["frame"] > 0, "the game never started")
            wait_for(lambda f: f["frame"] > start["frame"] + 90, "her entry never ended")

            def flown(key):
                before = last()["player"]["pos"][0]
                subprocess.run(["xdotool", "keydown", key], env=env, check=True)
                time.sleep(1.0)
                subprocess.run(["xdotool", "keyup", key], env=env, check=True)
                time.sleep(0.2)
                return last()["player"]["pos"][0] - before

            self.assertLess(flown("j"), -5.0, "J flies her left")
            self.assertAlmostEqual(flown("Left"), 0.0, delta=0.5, msg="the arrow is no longer her left key")
            subprocess.run(["xdotool", "key", "Escape"], env=env, check=True)
            _, stderr = game.communicate(timeout=WAIT)
            self.assertEqual(game.returncode, 0, stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
