"""The soak: game after game, each a separate headless run on a fresh data folder, until the runs
together reach the frame total. Runs take turns: the random-input bot on the shipped stage, then the
autopilot on a stage that begins with the final boss, so the boss, its event, the shield and the
reflected weapons are exercised too. Any sanitizer report, leak or crash ends a run with a non-zero
status and fails the soak, naming the seed that reproduces it. A soak whose games never locked on
and launched missiles, or never fought the boss, has not exercised them and fails too."""

import argparse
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

    def add(self, trace):
        self.locks += sum(f["sounds"].count("se/lockon.wav") for f in trace)
        missiles = [f["lists"]["pSideWinder"] for f in trace]
        self.launches += sum(max(b - a, 0) for a, b in zip([0] + missiles, missiles))
        self.boss_frames += sum(1 for f in trace if f["boss"])
        shields = [1 if f["shield"] else 0 for f in trace]
        self.shields += sum(max(b - a, 0) for a, b in zip([0] + shields, shields))


def play(seed, frames, tally, autopilot):
    """One game; (frames played, failure text or None)."""
    with Workspace() as ws:
        trace_path = ws.path("t.jsonl")
        if autopilot:
            ws.use_stage(BOSS_STAGE)
            keys = ["--autopilot", seed]
        else:
            keys = ["--replay", ws.bot_replay(seed, frames)]
        run = ws.run(*keys, "--frames", frames, "--trace", trace_path, timeout=1800)
        trace = read_trace(trace_path) if trace_path.exists() else []
        tally.add(trace)
        if run.returncode != 0:
            return len(trace), f"status {run.returncode}\n{run.stderr[-4000:]}"
        return len(trace), None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--total", type=int, default=200000, help="frames over all runs")
    parser.add_argument("--frames", type=int, default=20000, help="longest run")
    parser.add_argument("--first-seed", type=int, default=1)
    args = parser.parse_args()
    start = time.monotonic()
    total, seed, runs = 0, args.first_seed, 0
    tally = Tally()
    while total < args.total:
        autopilot = runs % 2 == 1
        played, failure = play(seed, min(args.frames, args.total - total), tally, autopilot)
        runs += 1
        if failure:
            player = "autopilot on the boss stage" if autopilot else "bot"
            print(f"soak: seed {seed} ({player}) failed after {played} frames: {failure}")
            return 1
        total += played
        seed += 1
    print(f"soak: {runs} runs, {total} frames in {time.monotonic() - start:.0f} s; "
          f"{tally.locks} locks, {tally.launches} missiles, {tally.boss_frames} frames of boss, "
          f"{tally.shields} shields")
    if tally.locks == 0 or tally.launches == 0:
        print("soak: the games never locked on and launched")
        return 1
    if runs > 1 and tally.boss_frames == 0:
        print("soak: the games never fought the boss")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
