"""Losing the display or the window mid-game: the game, in a real window on an X server of its own,
saves the record before it ends with status 1 and one line, whether the server is killed, another
program destroys the window (under a real window manager), or the server drops the game's
connection. The record is the 100000 the game starts from, over the 2500 left on disk."""

import os
import struct
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from gamerun import GAME, Workspace  # noqa: E402

IN_PLAY_BY = 400  # seconds; a loaded machine draws slowly in software
TITLE = "Zentrova Ver1.1"


def start_x_server(screen="1024x768x24"):
    """An Xvfb on a display number it picks itself; (process, display)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp"],
                              pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        display = numbers.readline().strip()
    if not display:
        server.kill()
        raise AssertionError(f"Xvfb did not start (status {server.wait()})")
    return server, f":{display}"


def answers(env, *command):
    """Whether xdotool's `command` succeeds; a server held by a stuck client answers nothing."""
    try:
        return subprocess.run(["xdotool", *command], env=env, capture_output=True, timeout=10).returncode == 0
    except subprocess.TimeoutExpired:
        return False


def start_window_manager(test, display):
    """Openbox on `display`, once it has taken the screen over (it answers for its desktops).

    A busy machine once left an openbox that never took the screen: one that hasn't in 30 s is
    started again, twice at most, and the failure says what the server and openbox last said."""
    env = dict(os.environ, DISPLAY=display)
    for _ in range(3):
        log = tempfile.TemporaryFile()
        test.addCleanup(log.close)
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=env, stdout=log, stderr=subprocess.STDOUT)
        test.addCleanup(lambda manager=manager: manager.poll() is None and (manager.kill(), manager.wait()))
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and manager.poll() is None:
            if answers(env, "get_num_desktops"):
                return
            time.sleep(0.1)
        if manager.poll() is None:
            manager.kill()
        manager.wait()
    log.seek(0)
    said = log.read().decode(errors="replace").strip()[-500:]
    server = "answers" if answers(env, "getdisplaygeometry") else "does not answer"
    test.fail(f"openbox did not take the screen of {display} in three tries (the server {server}; openbox "
              f"ended with status {manager.returncode}, saying: {said or 'nothing'})")


def game_window(display, timeout=60):
    """The id of the game's window on `display`, once it is there."""
    env = dict(os.environ, DISPLAY=display)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--name", f"^{TITLE}$"], env=env, capture_output=True, text=True)
        if found.returncode == 0 and found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.1)
    raise AssertionError("the game's window never showed")


def frames_traced(trace):
    return trace.read_bytes().count(b"\n") if trace.exists() else 0


def in_play(trace):
    return trace.exists() and b'"player":{' in trace.read_bytes()


class DisplayLoss(unittest.TestCase):

    def start_game(self, ws, display, *args):
        # A record of 2500 on disk: the 100000 the game plays for is a record not yet saved.
        (ws.data / "script" / "score.dat").write_bytes(struct.pack("<i", 2500))
        env = dict(os.environ, DISPLAY=display, **ws.xdg_env())
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("SDL_VIDEODRIVER", None)
        game = subprocess.Popen([GAME, "--data", str(ws.data), "--window", "--mute", *map(str, args)],
                                env=env, stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: game.poll() is None and game.kill())
        return game

    def wait_for(self, game, ready, what):
        deadline = time.monotonic() + IN_PLAY_BY
        while game.poll() is None and time.monotonic() < deadline and not ready():
            time.sleep(0.1)
        self.assertIsNone(game.poll(), f"the game ended before {what}")
        self.assertTrue(ready(), f"{what} never came")

    def expect_saved_and_said(self, ws, game, line):
        _, stderr = game.communicate(timeout=120)
        self.assertEqual(game.returncode, 1, stderr)
        self.assertEqual(stderr.splitlines(), [line])
        self.assertEqual(ws.score(), 100000)

    def test_the_x_server_killed_in_play(self):
        with Workspace() as ws:
            server, display = start_x_server()
            self.addCleanup(server.kill)
            trace = ws.path("t.jsonl")
            game = self.start_game(ws, display, "--unpaced", "--autopilot", 5, "--trace", trace)
            self.wait_for(game, lambda: in_play(trace), "the heroine")
            server.kill()
            server.wait()
            self.expect_saved_and_said(ws, game, "zentrova: the display went away; the high score 100000 is saved")

    def test_the_window_destroyed_or_its_connection_dropped_by_another_program(self):
        # The autopilot plays on unfocused; a player's title stands still once the window loses
        # the focus, and must still see its window go. A killed client loses its connection.
        cases = [
            ("windowclose", ["--unpaced", "--autopilot", 5], in_play, "the window went away"),
            ("windowclose", [], lambda trace: frames_traced(trace) >= 60, "the window went away"),
            ("windowkill", [], lambda trace: frames_traced(trace) >= 60, "the display went away"),
        ]
        for command, args, ready, gone in cases:
            with self.subTest(command=command, args=args), Workspace() as ws:
                server, display = start_x_server("1280x800x24")
                self.addCleanup(server.kill)
                start_window_manager(self, display)
                trace = ws.path("t.jsonl")
                game = self.start_game(ws, display, *args, "--trace", trace)
                window = game_window(display)
                self.wait_for(game, lambda: ready(trace), "the moment to close it")
                subprocess.run(["xdotool", command, window], env=dict(os.environ, DISPLAY=display), check=True)
                self.expect_saved_and_said(ws, game, f"zentrova: {gone}; the high score 100000 is saved")
                server.kill()
                server.wait()


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
