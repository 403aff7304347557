"""Driving a real window from outside, as a player's desktop would: xdotool on a given display, and
the game's own window found by its process."""

import os
import subprocess
import time

WINDOW_BY = 120  # seconds for a window to appear on a loaded machine


def xdotool(display, *args):
    return subprocess.run(["xdotool", *map(str, args)], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True, timeout=60)


def window_of(game, display, what):
    """The id of `game`'s visible window; `what` names it in the failure."""
    deadline = time.monotonic() + WINDOW_BY
    while time.monotonic() < deadline and game.poll() is None:
        found = xdotool(display, "search", "--onlyvisible", "--pid", game.pid)
        if found.returncode == 0 and found.stdout.split():
            return found.stdout.split()[0]
        time.sleep(0.2)
    if game.poll() is not None:
        said = game.stderr.read() if game.stderr else ""
        raise AssertionError(f"{what} never appeared: the game ended with status {game.returncode}, saying: "
                             f"{said.strip()[-500:] or 'nothing'}")
    raise AssertionError(f"{what} never appeared")
