"""Running the game binary for tests: a private copy of the data folder, a run with its trace, and
the trace read back as one dict per frame."""

import json
import os
import shutil
import struct
import subprocess
import tempfile
from pathlib import Path

GAME = os.environ.get("ZENTROVA_GAME", "")
DATA = os.environ.get("ZENTROVA_DATA_DIR", "")
BOT = os.environ.get("ZENTROVA_BOT", "")
REPLAYS = Path(__file__).resolve().parent / "replays"
# The game's own texts, whatever language the one running the tests reads: a test of a language
# asks for it in `env`.
NO_LANGUAGE = {"LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": "", "LANG": "C.UTF-8"}


class Workspace:
    """A scratch folder holding a data folder of its own: every built file linked in, the script
    folder copied but for the records a run by hand may have left there, so the high score, the
    practice bests, the top ten and crash replays of a run never touch the build's data."""

    def __init__(self):
        self.root = Path(tempfile.mkdtemp(prefix="zentrova-run-"))
        self.data = self.root / "data"
        self.data.mkdir()
        for entry in Path(DATA).iterdir():
            if entry.name == "script":
                (self.data / "script").mkdir()
                for item in entry.iterdir():
                    if item.name not in ("score.dat", "crash-replay.rep", "practice.dat", "topten.dat"):
                        shutil.copy(item, self.data / "script" / item.name)
            else:
                (self.data / entry.name).symlink_to(entry.resolve())

    def close(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def path(self, name):
        return self.root / name

    def score_path(self):
        return self.data / "script" / "score.dat"

    def score(self):
        """The high score file's value, or None when it was not written."""
        path = self.score_path()
        if not path.exists() or path.stat().st_size != 4:
            return None
        return struct.unpack("<i", path.read_bytes())[0]

    def run(self, *args, headless=True, env=None, clear_env=None, timeout=600):
        """Runs the game on this data folder; returns the finished process (stdout, stderr text).
        The run's environment is `clear_env` (else ours) with `env` added; the player's own
        settings and saved files are never seen: XDG folders are the workspace's, and no language is
        asked for."""
        command = [GAME, "--data", str(self.data)]
        if headless:
            command.append("--headless")
        command += [str(a) for a in args]
        full_env = dict(os.environ if clear_env is None else clear_env)
        full_env.update(self.xdg_env())
        full_env.update(NO_LANGUAGE)
        full_env.update(env or {})
        return subprocess.run(command, capture_output=True, text=True, env=full_env, timeout=timeout)

    def use_stage(self, text):
        """Replaces this data folder's stage script."""
        (self.data / "script" / "script01.txt").write_text(text)

    def xdg_env(self):
        return {"XDG_DATA_HOME": str(self.root / "xdg"), "XDG_CONFIG_HOME": str(self.root / "config")}

    def bot_replay(self, seed, frames, name=None):
        path = self.path(name or f"bot-{seed}.rep")
        subprocess.run([BOT, "--seed", str(seed), "--frames", str(frames), "--out", str(path)], check=True)
        return path


def read_trace(path):
    """The trace as a list of frame objects, in order."""
    with open(path, encoding="utf-8") as lines:
        return [json.loads(line) for line in lines if line.strip()]


def sounds_by_frame(trace):
    """{frame: [sound, ...]} for the frames that started sounds."""
    return {f["frame"]: f["sounds"] for f in trace if f["sounds"]}


def replay_text(*lines, frame_time="0.0168"):
    return "zentrova-replay 1\nframe-time %s\n%s\n" % (frame_time, "\n".join(lines))


def press_lines(*frames, key="Z", hold=2):
    """Key lines pressing `key` on each frame for `hold` frames, then releasing it."""
    lines = []
    for frame in frames:
        lines.append(f"{frame} {key}")
        lines.append(f"{frame + hold}")
    return lines
