"""The soak: the random-input bot plays game after game, each a separate headless run on a fresh
data folder, until the runs together reach the frame total. Any sanitizer report, leak or crash
ends a run with a non-zero status and fails the soak, naming the seed that reproduces it. A soak
whose games never locked on and launched missiles has not exercised the weapon and fails too."""

import argparse
import sys
import time

from gamerun import Workspace, read_trace


class Tally:
    """What the games did with the lock-on weapon."""

    def __init__(self):
        self.locks = 0
        self.launches = 0

    def add(self, trace):
        self.locks += sum(f["sounds"].count("se/lockon.wav") for f in trace)
        missiles = [f["lists"]["pSideWinder"] for f in trace]
        self.launches += sum(max(b - a, 0) for a, b in zip([0] + missiles, missiles))


def play(seed, frames, tally):
    """One game; (frames played, failure text or None)."""
    with Workspace() as ws:
        replay = ws.bot_replay(seed, frames)
        trace_path = ws.path("t.jsonl")
        run = ws.run("--replay", replay, "--frames", frames, "--trace", trace_path, timeout=1800)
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
        played, failure = play(seed, min(args.frames, args.total - total), tally)
        runs += 1
        if failure:
            print(f"soak: seed {seed} failed after {played} frames: {failure}")
            return 1
        total += played
        seed += 1
    print(f"soak: {runs} runs, {total} frames in {time.monotonic() - start:.0f} s; "
          f"{tally.locks} locks, {tally.launches} missiles")
    if tally.locks == 0 or tally.launches == 0:
        print("soak: the games never locked on and launched")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
