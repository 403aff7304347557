"""The soak: game after game, each a separate headless run on a fresh data folder, until the runs
together reach the frame total. Runs take turns: the random-input bot on the shipped stage; the
autopilot playing the shipped stage from START through the boss and the ending where it gets there;
the bot again; the autopilot on a stage that begins with the final boss. So the sanitizers see the
weapons, the boss, its event, the shield, the reflected weapons and the ending. Any sanitizer
report, leak or crash ends a run with a non-zero status and fails the soak, naming the seed that
reproduces it. A soak whose games never locked on and launched missiles, never fought the boss or,
with room for a whole game, never reached the ending, has not exercised them and fails too."""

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
        self.endings = 0

    def add(self, trace):
        self.locks += sum(f["sounds"].count("se/lockon.wav") for f in trace)
        missiles = [f["lists"]["pSideWinder"] for f in trace]
        self.launches += sum(max(b - a, 0) for a, b in zip([0] + missiles, missiles))
        self.boss_frames += sum(1 for f in trace if f["boss"])
        shields = [1 if f["shield"] else 0 for f in trace]
        self.shields += sum(max(b - a, 0) for a, b in zip([0] + shields, shields))
        endings = [1 if f["ending"] else 0 for f in trace]
        self.endings += sum(max(b - a, 0) for a, b in zip([0] + endings, endings))


# Who plays each turn, on which stage, for how many frames at most.
TURNS = [("bot", None, 20000), ("autopilot", None, 45000), ("bot", None, 20000), ("autopilot", BOSS_STAGE, 15000)]


def play(seed, frames, tally, player, stage):
    """One game; (frames played, failure text or None)."""
    with Workspace() as ws:
        trace_path = ws.path("t.jsonl")
        if stage:
            ws.use_stage(stage)
        if player == "autopilot":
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
    parser.add_argument("--first-seed", type=int, default=1)
    args = parser.parse_args()
    start = time.monotonic()
    total, seed, runs = 0, args.first_seed, 0
    tally = Tally()
    whole_game = False
    while total < args.total:
        player, stage, longest = TURNS[runs % len(TURNS)]
        frames = min(longest, args.total - total)
        whole_game = whole_game or (player == "autopilot" and stage is None and frames == longest)
        played, failure = play(seed, frames, tally, player, stage)
        runs += 1
        if failure:
            where = "on the boss stage" if stage else "on the shipped stage"
            print(f"soak: seed {seed} ({player} {where}) failed after {played} frames: {failure}")
            return 1
        total += played
        seed += 1
    print(f"soak: {runs} runs, {total} frames in {time.monotonic() - start:.0f} s; "
          f"{tally.locks} locks, {tally.launches} missiles, {tally.boss_frames} frames of boss, "
          f"{tally.shields} shields, {tally.endings} endings")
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
