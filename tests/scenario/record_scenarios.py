"""The record survives. A writer that saves the high score through the game's own file again and
again, killed at random moments, always leaves the old value or the new one, whole; two writers at
once, killed in turn, leave one file in the data folder holding the larger of what either saved,
and the file never goes down while they save; the saves flush the file before the rename and the
folder after it. A save that fails (a full disk, a read-only folder) keeps the old file, and the
game says so in one line and ends normally. A data folder that can't be written keeps its record
in the per-user copy, which holds the larger of the two."""

import os
import random
import re
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

from gamerun import Workspace, read_trace

WRITER = os.environ.get("ZENTROVA_HISCORE_WRITER", "")
TRIALS = 400
ROUNDS = 100
SEED = 17
TEMPORARY = re.compile(r"score\.dat\.tmp-[A-Za-z0-9]{6}")


def score_in(path):
    """The file's value; fails unless it holds exactly one whole score."""
    data = path.read_bytes()
    assert len(data) == 4, f"{len(data)} bytes in {path}"
    return struct.unpack("<i", data)[0]


class KilledWriter(unittest.TestCase):

    def test_a_writer_killed_at_any_moment_leaves_the_old_or_the_new_score_whole(self):
        rng = random.Random(SEED)
        with tempfile.TemporaryDirectory(prefix="zentrova-record-") as folder:
            path = Path(folder) / "score.dat"
            path.write_bytes(struct.pack("<i", 0))
            on_disk, saves = 0, 0
            for trial in range(TRIALS):
                writer = subprocess.Popen([WRITER, str(path), str(on_disk + 1)], stdout=subprocess.PIPE)
                # Every other writer is killed while still starting; the rest in the thick of saving.
                saving = trial % 2 == 1
                first = writer.stdout.readline() if saving else b""
                time.sleep(rng.uniform(0.0, 0.005 if saving else 0.02))
                writer.send_signal(signal.SIGKILL)
                told, _ = writer.communicate()
                told = first + told
                self.assertEqual(writer.returncode, -signal.SIGKILL)
                saved = [int(line) for line in told.split()]
                newest = saved[-1] if saved else on_disk
                value = score_in(path)
                # Killed between the rename and saying so, the next value is already there.
                self.assertIn(value, (newest, newest + 1), f"trial {trial}: {saved[-3:]}")
                saves += len(saved)
                on_disk = value
                # A writer killed mid-save leaves its own temporary file, which the next save clears.
                leftovers = {p.name for p in Path(folder).iterdir()} - {"score.dat"}
                self.assertLessEqual(len(leftovers), 1, leftovers)
                self.assertTrue(all(TEMPORARY.fullmatch(name) for name in leftovers), leftovers)
            print(f"{TRIALS} writers killed after {saves} saves in all; the file was whole each time",
                  file=sys.stderr)

    def test_two_writers_killed_in_turn_leave_one_file_holding_the_larger_of_what_either_saved(self):
        rng = random.Random(SEED)
        with tempfile.TemporaryDirectory(prefix="zentrova-record-") as folder:
            script = Path(folder) / "data" / "script"
            script.mkdir(parents=True)
            path = script / "score.dat"
            user = Path(folder) / "xdg" / "zentrova" / "score.dat"
            path.write_bytes(struct.pack("<i", 0))
            on_disk, seen, left_before = 0, 0, set()
            for round_no in range(ROUNDS):
                # Both start near what is on disk, one a little below: much of what it saves is
                # already beaten, and a save that lost the other's would show as a fall.
                starts = (on_disk + 1, max(0, on_disk + 1 - rng.randint(0, 20)))
                writers = [subprocess.Popen([WRITER, "--user", str(user), str(path), str(start)],
                                            stdout=subprocess.PIPE) for start in starts]
                told = [writer.stdout.readline() for writer in writers]
                deadline = time.monotonic() + rng.uniform(0.0, 0.02)
                while time.monotonic() < deadline:
                    value = score_in(path)
                    self.assertGreaterEqual(value, seen, f"round {round_no}: the file went down")
                    seen = value
                first, second = rng.sample(writers, 2)
                first.send_signal(signal.SIGKILL)
                time.sleep(rng.uniform(0.0, 0.003))
                second.send_signal(signal.SIGKILL)
                saved, lasts = [], []
                for writer, line in zip(writers, told):
                    rest, _ = writer.communicate()
                    self.assertEqual(writer.returncode, -signal.SIGKILL)
                    values = [int(v) for v in (line + rest).split()]
                    saved += values
                    lasts.append(values[-1])
                value = score_in(path)
                # A writer killed between its save and saying so has saved one more than it said.
                allowed = {max(saved)} | {last + 1 for last in lasts}
                self.assertIn(value, allowed, f"round {round_no}: saved up to {max(saved)}, lasts {lasts}")
                self.assertGreaterEqual(value, max(saved))
                self.assertFalse(user.exists(), "a save strayed from a data folder that can be written")
                leftovers = {p.name for p in script.iterdir()} - {"score.dat"}
                self.assertTrue(all(TEMPORARY.fullmatch(name) for name in leftovers), leftovers)
                self.assertLessEqual(len(leftovers), 2, leftovers)
                self.assertFalse(leftovers & left_before, "a later save left a killed one's temporary file")
                on_disk, seen, left_before = value, value, leftovers
            print(f"{ROUNDS} rounds of two writers; the file ended at {on_disk}", file=sys.stderr)

    @unittest.skipUnless(shutil.which("strace"), "strace is not installed")
    def test_a_save_flushes_the_file_before_the_rename_and_the_folder_after_it(self):
        with tempfile.TemporaryDirectory(prefix="zentrova-record-") as folder:
            path = Path(folder) / "score.dat"
            log = Path(folder) / "calls.txt"
            traced = subprocess.run(["strace", "-f", "-o", str(log), "-e", "trace=openat,flock,fsync,rename",
                                     WRITER, str(path), "1", "1"], capture_output=True, text=True, timeout=60)
            if traced.returncode != 0 or not log.exists():
                self.skipTest(f"strace may not trace here: {traced.stderr.strip()}")
            calls = [line.split(None, 1)[1] for line in log.read_text().splitlines()]
            where = {}

            def find(name, pattern, after):
                index = next((i for i in range(where[after] + 1 if after else 0, len(calls))
                              if re.match(pattern, calls[i])), None)
                self.assertIsNotNone(index, f"no {name} after {after}: {calls}")
                where[name] = index
                return calls[index].rsplit("= ", 1)[1]

            name = re.escape(str(path))
            folder_fd = find("folder", rf'openat\(AT_FDCWD, "{re.escape(folder)}", .*O_DIRECTORY', None)
            find("lock", rf"flock\({folder_fd}, LOCK_EX\)", "folder")
            find("read again", rf'openat\(AT_FDCWD, "{name}", O_RDONLY', "lock")
            temporary_fd = find("temporary", rf'openat\(AT_FDCWD, "{name}\.tmp-[A-Za-z0-9]{{6}}", O_RDWR\|O_CREAT\|O_EXCL',
                                "read again")
            find("file flushed", rf"fsync\({temporary_fd}\)", "temporary")
            find("rename", rf'rename\("{name}\.tmp-[A-Za-z0-9]{{6}}", "{name}"\)', "file flushed")
            find("folder flushed", rf"fsync\({folder_fd}\)", "rename")


def full_disk():
    """In the game's process: no file may grow past 2 bytes, and going past fails rather than kills."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (2, 2))


class FailedSave(unittest.TestCase):
    """The file holds 2500, below the 100000 every game starts from: the exit must save 100000."""

    def play_and_fail(self, ws, **popen):
        (ws.data / "script" / "score.dat").write_bytes(struct.pack("<i", 2500))
        command = [os.environ["ZENTROVA_GAME"], "--headless", "--data", str(ws.data), "--frames", "30"]
        return subprocess.run(command, capture_output=True, text=True, timeout=120,
                              env=dict(os.environ, **ws.xdg_env()), **popen)

    def expect_one_line_and_the_old_file(self, ws, run, why):
        self.assertEqual(run.returncode, 0, run.stderr)
        lines = run.stderr.splitlines()
        self.assertEqual(len(lines), 1, run.stderr)
        self.assertIn("the high score was not saved", lines[0])
        self.assertIn(f"{ws.data}/script/score.dat", lines[0])
        self.assertIn(why, lines[0])
        self.assertEqual(ws.score(), 2500)
        self.assertEqual(sorted(p.name for p in (ws.data / "script").iterdir()), ["score.dat", "script01.txt"])

    def test_a_full_disk_keeps_the_old_file_and_says_so_once(self):
        with Workspace() as ws:
            run = self.play_and_fail(ws, preexec_fn=full_disk)
            self.expect_one_line_and_the_old_file(ws, run, "File too large")

    @unittest.skipIf(os.geteuid() == 0, "root writes into read-only folders")
    def test_a_read_only_folder_keeps_the_old_file_and_says_so_once(self):
        with Workspace() as ws:
            xdg = ws.root / "xdg"
            xdg.mkdir()
            for folder in (ws.data / "script", xdg):
                folder.chmod(0o555)
            try:
                run = self.play_and_fail(ws)
            finally:
                for folder in (ws.data / "script", xdg):
                    folder.chmod(0o755)
            self.expect_one_line_and_the_old_file(ws, run, "Permission denied")


NOBODY = 65534


def as_nobody():
    """In the game's process, when the tests run as root: a user who can't write what root owns."""
    os.setgid(NOBODY)
    os.setuid(NOBODY)


class ReadOnlyDataFolder(unittest.TestCase):
    """A data folder the player can't write (an installed game's): the per-user copy keeps the
    record, and the record is the larger of it and the data folder's own file."""

    def play(self, ws, data_score, user_score):
        script = ws.data / "script"
        (script / "score.dat").write_bytes(struct.pack("<i", data_score))
        user = ws.root / "xdg" / "zentrova"
        user.mkdir(parents=True, exist_ok=True)
        if user_score is None:
            (user / "score.dat").unlink(missing_ok=True)
        else:
            (user / "score.dat").write_bytes(struct.pack("<i", user_score))
        trace = ws.path("t.jsonl")
        trace.unlink(missing_ok=True)
        root = os.geteuid() == 0
        if root:
            for path in (ws.root, ws.root / "xdg", user):
                os.chown(path, NOBODY, NOBODY)
            for path in user.iterdir():
                os.chown(path, NOBODY, NOBODY)
        script.chmod(0o555)
        try:
            run = subprocess.run([os.environ["ZENTROVA_GAME"], "--headless", "--data", str(ws.data), "--frames", "30",
                                  "--trace", str(trace)], capture_output=True, text=True, timeout=120,
                                 env=dict(os.environ, **ws.xdg_env()), preexec_fn=as_nobody if root else None)
        finally:
            script.chmod(0o755)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stderr, "")
        shown = {f["hiscore"] for f in read_trace(trace)}
        return shown, score_in(script / "score.dat"), score_in(user / "score.dat")

    def test_the_user_copy_keeps_the_larger_of_the_two(self):
        with Workspace() as ws:
            for data_score, user_score, shown in ((150000, 120000, 150000), (150000, 200000, 200000),
                                                  (150000, None, 150000), (2500, None, 100000)):
                with self.subTest(data=data_score, user=user_score):
                    self.assertEqual(self.play(ws, data_score, user_score), ({shown}, data_score, shown))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
