"""The soak: the random-input bot plays game after game, each a separate headless run on a fresh
data folder, until the runs together reach the frame total. Any sanitizer report, leak or crash
ends a run with a non-zero status and fails the soak, naming the seed that reproduces it."""

import argparse
import sys
import time

from gamerun import Workspace, read_trace


def play(seed, frames):
    """One game; (frames played, failure text or None)."""
    with Workspace() as ws:
        replay = ws.bot_replay(seed, frames)
        trace = ws.path("t.jsonl")
        run = ws.run("--replay", replay, "--frames", frames, "--trace", trace, timeout=1800)
        played = len(read_trace(trace)) if trace.exists() else 0
        if run.returncode != 0:
            return played, f"status {run.returncode}\n{run.stderr[-4000:]}"
        return played, None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--total", type=int, default=200000, help="frames over all runs")
    parser.add_argument("--frames", type=int, default=20000, help="longest run")
    parser.add_argument("--first-seed", type=int, default=1)
    args = parser.parse_args()
    start = time.monotonic()
    total, seed, runs = 0, args.first_seed, 0
    while total < args.total:
        played, failure = play(seed, min(args.frames, args.total - total))
        runs += 1
        if failure:
            print(f"soak: seed {seed} failed after {played} frames: {failure}")
            return 1
        total += played
        seed += 1
    print(f"soak: {runs} runs, {total} frames in {time.monotonic() - start:.0f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
