"""The top ten survives as the high score does: a writer that enters games through the game's own
file again and again, killed at random moments, always leaves the table before its last entry or
after it, whole and in order, and only its own temporary file behind."""

import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

WRITER = os.environ.get("ZENTROVA_TOPTEN_WRITER", "")
TRIALS = 300
SEED = 23
TEMPORARY = re.compile(r"topten\.dat\.tmp-[A-Za-z0-9]{6}")
ROW = re.compile(r"(\d+) 2024-12-19T10:00:00 boss (\d) (\d+)\.rep")


def table_in(path):
    """The scores of the table, best first; fails unless the file is a whole table in order."""
    lines = path.read_text().splitlines()
    assert lines[0] == "zentrova-scores 1", lines[:1]
    scores = []
    for line in lines[1:]:
        match = ROW.fullmatch(line)
        assert match, f"a damaged row: {line!r}"
        score = int(match.group(1))
        assert int(match.group(2)) == score % 10 and int(match.group(3)) == score, line
        scores.append(score)
    assert len(scores) <= 10 and scores == sorted(scores, reverse=True), scores
    return scores


class KilledTopTenWriter(unittest.TestCase):

    def test_a_writer_killed_at_any_moment_leaves_a_whole_table_before_or_after_its_entry(self):
        rng = random.Random(SEED)
        with tempfile.TemporaryDirectory(prefix="zentrova-topten-") as folder:
            path = Path(folder) / "topten.dat"
            path.write_text("zentrova-scores 1\n")
            on_disk, entries = [], 0
            for trial in range(TRIALS):
                first = (on_disk[0] if on_disk else 0) + 1
                writer = subprocess.Popen([WRITER, str(path), str(first)], stdout=subprocess.PIPE)
                # Every other writer is killed while still starting; the rest in the thick of saving.
                saving = trial % 2 == 1
                told = writer.stdout.readline() if saving else b""
                time.sleep(rng.uniform(0.0, 0.005 if saving else 0.02))
                writer.send_signal(signal.SIGKILL)
                rest, _ = writer.communicate()
                self.assertEqual(writer.returncode, -signal.SIGKILL)
                entered = [int(line) for line in (told + rest).split()]
                newest = entered[-1] if entered else (on_disk[0] if on_disk else 0)
                scores = table_in(path)
                # Killed between the rename and saying so, the next game is already in.
                top = scores[0] if scores else 0
                self.assertIn(top, (newest, newest + 1), f"trial {trial}: {entered[-3:]}")
                expected = sorted(set(on_disk) | set(range(first, top + 1)), reverse=True)[:10]
                self.assertEqual(scores, expected, f"trial {trial}")
                entries += len(entered)
                on_disk = scores
                leftovers = {p.name for p in Path(folder).iterdir()} - {"topten.dat"}
                self.assertLessEqual(len(leftovers), 1, leftovers)
                self.assertTrue(all(TEMPORARY.fullmatch(name) for name in leftovers), leftovers)
            print(f"{TRIALS} writers killed after {entries} entries in all; the table was whole each time",
                  file=sys.stderr)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
