"""The game on a player's desktop: one that lacks a display or a sound device (each said in one
line; without a display the game ends with status 1, without sound it plays on silent), the
player's settings and --mute heard through SDL's disk audio driver, and windows of two sizes
showing the same picture."""

import os
import struct
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from gamerun import REPLAYS, Workspace, press_lines, replay_text  # noqa: E402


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



def write_settings(ws, text):
    folder = ws.root / "config" / "zentrova"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "settings.ini").write_text(text)


def record_audio(ws, name, *args):
    """Runs the game in a window with its sound going to a file; (run, samples)."""
    audio = ws.path(name)
    run = ws.run("--window", *args, headless=False,
                 env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": str(audio)})
    data = audio.read_bytes() if audio.exists() else b""
    return run, struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2])


class SettingsInAWindow(unittest.TestCase):

    def test_volumes_silence_their_own_sounds_only(self):
        with Workspace() as ws:
            # The title's menu sounds are effects; from frame 120 the opening's music plays alone.
            cases = [("", "title-start.rep", 600, True, True),
                     ("music_volume = 0\n", "title-start.rep", 600, True, False),
                     ("effects_volume = 0\n", "title-exit.rep", 600, False, False)]
            for settings, replay, frames, effects_heard, music_heard in cases:
                with self.subTest(settings=settings, replay=replay):
                    write_settings(ws, settings)
                    run, samples = record_audio(ws, "audio.raw", "--replay", REPLAYS / replay, "--frames", frames)
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertGreater(len(samples), 44100 * 2 * 2, "two seconds of sound or more")
                    half = len(samples) // 2
                    self.assertEqual(max(map(abs, samples[:half])) > 0, effects_heard)
                    self.assertEqual(max(map(abs, samples[-half // 2:])) > 0, music_heard)

    def test_mute_opens_no_sound_device(self):
        with Workspace() as ws:
            run, samples = record_audio(ws, "muted.raw", "--mute", "--replay", REPLAYS / "title-exit.rep",
                                        "--frames", 120)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(run.stderr, "")
            self.assertEqual(len(samples), 0, "nothing was written to the audio device")

    def test_a_window_of_another_size_shows_the_same_picture(self):
        # A window of the game's own size is drawn into directly; any other size gets the picture
        # from a framebuffer of the game's size. Screenshots are of that picture: the opening's,
        # then the heroine firing over the grid.
        with Workspace() as ws:
            replay = ws.path("fire.rep")
            replay.write_text(replay_text(*press_lines(10, 20, 30, 40, 59), "1440 Z Left", "1470 Z Up"))
            shots = {}
            for scale in ("1", "2"):
                write_settings(ws, f"window_scale = {scale}\n")
                shots[scale] = {frame: ws.path(f"scale{scale}-{frame}.png") for frame in (300, 1500)}
                args = [arg for frame, shot in shots[scale].items() for arg in ("--screenshot", f"{frame}:{shot}")]
                run = ws.run("--window", "--unpaced", "--replay", replay, "--frames", 1501, *args,
                             headless=False, env={"SDL_AUDIODRIVER": "dummy"})
                self.assertEqual(run.returncode, 0, run.stderr)
            for frame, own in shots["1"].items():
                self.assertEqual(own.read_bytes(), shots["2"][frame].read_bytes(), f"frame {frame}")

    def test_a_set_window_mode_skips_the_start_dialog(self):
        with Workspace() as ws:
            for mode in ("no", "yes"):
                with self.subTest(fullscreen=mode):
                    write_settings(ws, f"fullscreen = {mode}\nwindow_scale = fit\n")
                    run = ws.run("--frames", 30, headless=False, env={"SDL_AUDIODRIVER": "dummy"}, timeout=120)
                    self.assertEqual(run.returncode, 0, run.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
