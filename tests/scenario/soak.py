"""The soak: game after game, each a separate headless run on a fresh data folder, until the runs
together reach the frame total. Runs take turns: the random-input bot on the shipped stage; the
autopilot playing the shipped stage from START through the boss and the ending where it gets there;
the bot again; the autopilot on a stage that begins with the final boss. So the sanitizers see the
weapons, the boss, its event, the shield, the reflected weapons and the ending. Any sanitizer
report, leak or crash ends a run with a non-zero status and fails the soak, naming the seed that
reproduces it. A soak whose games never locked on and launched missiles, never fought the boss or,
with room for a whole game, never reached the ending, has not exercised them and fails too.

With --autopilot-only every run is the autopilot on the shipped stage, from START through the boss
and the ending where it gets there, a new seed each run (after a game over it starts another game).
--replay-every N records every Nth run and plays the recording back: it must pass every hash check
and give the very same trace. A run's trace must hold every frame it was asked for, in order; a run
that doesn't end is a hang."""

import argparse
import signal
import subprocess
import sys
import time
from pathlib import Path

from gamerun import Workspace, read_trace

BOSS_STAGE = (Path(__file__).resolve().parent / "stages" / "boss.txt").read_text()


class Tally:
    """What the games did with the lock-on weapon."""

    def __init__(self):
        self.locks = 0
        self.launches = 0
        self.boss_frames = 0
        self.shields = 0
        self.endings = 0
        self.games = 0
        self.boss_games = 0

    def add(self, trace):
        self.count_games(trace)
        self.locks += sum(f["sounds"].count("se/lockon.wav") for f in trace)
        missiles = [f["lists"]["pSideWinder"] for f in trace]
        self.launches += sum(max(b - a, 0) for a, b in zip([0] + missiles, missiles))
        self.boss_frames += sum(1 for f in trace if f["boss"])
        shields = [1 if f["shield"] else 0 for f in trace]
        self.shields += sum(max(b - a, 0) for a, b in zip([0] + shields, shields))
        endings = [1 if f["ending"] else 0 for f in trace]
        self.endings += sum(max(b - a, 0) for a, b in zip([0] + endings, endings))

    def count_games(self, trace):
        """Each START opens a game; a game counts once for the boss however long it fights him."""
        was_opening, boss_seen = False, True
        for f in trace:
            opening = f["system"] == ["COpening"]
            if opening and not was_opening:
                self.games += 1
                boss_seen = False
            if f["boss"] and not boss_seen:
                self.boss_games += 1
                boss_seen = True
            was_opening = opening


# Who plays each turn, on which stage, for how many frames at most.
TURNS = [("bot", None, 20000), ("autopilot", None, 45000), ("bot", None, 20000), ("autopilot", BOSS_STAGE, 15000)]


def trace_problem(trace, frames, player):
    """What is wrong with a finished run's trace, or None. The autopilot never quits, so its runs
    last every frame they were given."""
    numbers = [f["frame"] for f in trace]
    if numbers != list(range(1, len(numbers) + 1)):
        return "the trace's frame numbers are out of order"
    if player == "autopilot" and len(numbers) != frames:
        return f"the trace holds {len(numbers)} frames of the {frames} asked for"
    return None


def replay_problem(ws, frames, recording, trace_path):
    """Plays a recorded run back; what differs, or None."""
    again = ws.path("again.jsonl")
    run = ws.run("--replay", recording, "--frames", frames, "--trace", again, timeout=1800)
    if run.returncode != 0:
        return f"its replay ended with status {run.returncode}", run.stderr
    if again.read_bytes() != trace_path.read_bytes():
        return "its replay gave a different trace", ""
    return None


def play(seed, frames, tally, player, stage, replay=False):
    """One game; (frames played, failure text or None, the run's error output)."""
    with Workspace() as ws:
        trace_path = ws.path("t.jsonl")
        if stage:
            ws.use_stage(stage)
        if player == "autopilot":
            keys = ["--autopilot", seed]
        else:
            keys = ["--replay", ws.bot_replay(seed, frames)]
        if replay:
            keys += ["--record", ws.path("run.rep")]
        try:
            run = ws.run(*keys, "--frames", frames, "--trace", trace_path, timeout=1800)
        except subprocess.TimeoutExpired:
            return 0, "hung: no end after 1800 s", ""
        try:
            trace = read_trace(trace_path) if trace_path.exists() else []
        except ValueError as error:  # a run that died mid-line: its status says more
            what = f"status {run.returncode}" if run.returncode != 0 else f"its trace is not JSON lines ({error})"
            return 0, what, run.stderr
        tally.add(trace)
        if run.returncode != 0:
            return len(trace), f"status {run.returncode}", run.stderr
        if "runtime error:" in run.stderr or "Sanitizer" in run.stderr:
            return len(trace), "a sanitizer report", run.stderr
        problem = trace_problem(trace, frames, player)
        if problem is None and replay:
            try:
                problem, stderr = replay_problem(ws, frames, ws.path("run.rep"), trace_path) or (None, "")
            except subprocess.TimeoutExpired:
                problem, stderr = "its replay hung", ""
            if problem:
                return len(trace), problem, stderr
        return len(trace), problem, ""


def report_failure(logs, seed, player, stage, played, failure, stderr):
    """One line naming the seed that reproduces the failure; the run's output below it or in a file."""
    where = "on the boss stage" if stage else "on the shipped stage"
    line = f"soak: seed {seed} ({player} {where}) failed after {played} frames: {failure}"
    if logs and stderr:
        path = Path(logs) / f"seed-{seed}.log"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(stderr)
        print(f"{line}; its output is in {path}")
    else:
        print(line + (f"\n{stderr[-4000:]}" if stderr else ""))


def summary(runs, total, start, tally):
    return (f"{runs} runs, {total} frames in {time.monotonic() - start:.0f} s; {tally.games} games, "
            f"{tally.boss_games} reached the boss, {tally.endings} endings")


def stop(signum, frame):
    raise KeyboardInterrupt


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--total", type=int, default=200000, help="frames over all runs")
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--autopilot-only", action="store_true", help="every run the autopilot on the shipped stage")
    parser.add_argument("--replay-every", type=int, default=0, help="record and replay every Nth run")
    parser.add_argument("--logs", help="folder for a failed run's error output (else it is printed)")
    parser.add_argument("--progress", action="store_true", help="a line after each run")
    args = parser.parse_args()
    signal.signal(signal.SIGTERM, stop)
    turns = [("autopilot", None, 45000)] if args.autopilot_only else TURNS
    start = time.monotonic()
    total, seed, runs = 0, args.first_seed, 0
    tally = Tally()
    whole_game = False
    try:
        while total < args.total:
            player, stage, longest = turns[runs % len(turns)]
            frames = min(longest, args.total - total)
            whole_game = whole_game or (player == "autopilot" and stage is None and frames == longest)
            replay = args.replay_every > 0 and runs % args.replay_every == 0
            played, failure, stderr = play(seed, frames, tally, player, stage, replay)
            runs += 1
            if failure:
                report_failure(args.logs, seed, player, stage, played, failure, stderr)
                return 1
            total += played
            if args.progress:
                print(f"soak: seed {seed}{' and its replay' if replay else ''}: {summary(runs, total, start, tally)}",
                      flush=True)
            seed += 1
    except KeyboardInterrupt:  # an interrupt or a kill (SIGTERM) still says how far the soak got
        print(f"soak: stopped during seed {seed}: {summary(runs, total, start, tally)}")
        return 130
    print(f"soak: {summary(runs, total, start, tally)}; {tally.locks} locks, {tally.launches} missiles, "
          f"{tally.boss_frames} frames of boss, {tally.shields} shields")
    if tally.locks == 0 or tally.launches == 0:
        print("soak: the games never locked on and launched")
        return 1
    if runs > 1 and tally.boss_frames == 0:
        print("soak: the games never fought the boss")
        return 1
    if whole_game and tally.endings == 0:
        print("soak: no game reached the ending")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
