"""The stage checker from the command line, and the game's own warning about a stage out of time order:
`zentrova --check-script FILE` prints FILE:LINE: what for each problem and exits 1, prints nothing and
exits 0 for a clean stage, and refuses a file it can't read with one line and exit 2."""

import subprocess
import sys
import unittest

from gamerun import GAME, Workspace, press_lines, replay_text

CLEAN = "enemy enemy01 10 480.0 300.0 10 1\n" \
        "enemy enemy01 900 400.0 300.0 45 0\n" \
        "black black 950\n"
BAD = "enemy enemy01 10 480.0 300.0 10 1\n" \
      "enemy enemy02 20 480.0 300.0 10 1\n" \
      "enemy enemy01 5 600.0 300.0 33 0\n" \
      "black black 950\n"


def check(path):
    return subprocess.run([GAME, "--check-script", str(path)], capture_output=True, text=True, timeout=300)


class CheckScript(unittest.TestCase):

    def test_a_clean_stage_prints_nothing_and_exits_0(self):
        with Workspace() as ws:
            stage = ws.path("clean.txt")
            stage.write_text(CLEAN)
            run = check(stage)
            self.assertEqual((run.returncode, run.stdout), (0, ""), run.stderr)

    def test_each_problem_is_one_line_naming_the_file_and_line(self):
        with Workspace() as ws:
            stage = ws.path("bad.txt")
            stage.write_text(BAD)
            run = check(stage)
            self.assertEqual(run.returncode, 1, run.stderr)
            self.assertEqual(run.stdout.splitlines(), [
                f"{stage}:2: 'enemy' needs the type word 'enemy01', not 'enemy02': the line is skipped",
                f"{stage}:3: time 5 is behind line 1 (time 10): the stage stops here",
                f"{stage}:4: the stage ends here with no final boss (type 45) before it",
            ])

    def test_a_file_that_cannot_be_read_is_refused_in_one_line(self):
        with Workspace() as ws:
            for path in (ws.path("missing.txt"), ws.data):
                with self.subTest(path.name):
                    run = check(path)
                    self.assertEqual(run.returncode, 2)
                    self.assertEqual(run.stderr, f"zentrova: {path}: cannot be read\n")

    def test_the_game_plays_a_stage_out_of_order_and_warns_once(self):
        with Workspace() as ws:
            (ws.data / "script" / "script01.txt").write_text(BAD)
            replay = ws.path("start.rep")
            replay.write_text(replay_text(*press_lines(10, 20, 30, 40, 59)))
            run = ws.run("--replay", replay, "--frames", 400)
            self.assertEqual(run.returncode, 0, run.stderr)
            warnings = [line for line in run.stderr.splitlines() if "script01.txt" in line]
            self.assertEqual(warnings, [f"zentrova: {ws.data}/script/script01.txt:3: time 5 is behind the line "
                                        "before it; the stage stops there"])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
