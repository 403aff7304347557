"""The look of the effects is drawn, never played: every scene the frame-cost benchmark measures is
replayed headless in the full look and in the light one, and both runs give the same trace, frame
for frame, and record the same world hashes. Both also keep to the hashes their replay holds."""

import sys
import unittest
from importlib.machinery import SourceFileLoader
from pathlib import Path

from gamerun import Workspace

ROOT = Path(__file__).resolve().parent.parent.parent
FRAME_COST = SourceFileLoader("frame_cost", str(ROOT / "bench" / "frame-cost")).load_module()


def checks(recording):
    """The recording's world hashes, one line every 60 frames."""
    return [line for line in recording.read_text().splitlines() if line.startswith("check ")]


class SameGameInBothLooks(unittest.TestCase):

    def test_every_scene_plays_the_same_full_and_light(self):
        replays = sorted({scene.run_key() for scene in FRAME_COST.SCENES}, key=str)
        self.assertGreaterEqual(len(replays), 4, "title, play, volley and heaviest at least")
        for replay, stage in replays:
            frames = max(scene.last for scene in FRAME_COST.SCENES if scene.run_key() == (replay, stage))
            with self.subTest(replay=replay, stage=stage), Workspace() as ws:
                if stage is not None:
                    ws.use_stage((FRAME_COST.REPLAYS / stage).read_text())
                traces, recordings = {}, {}
                for look in ("full", "light"):
                    traces[look], recordings[look] = ws.path(f"{look}.jsonl"), ws.path(f"{look}.rep")
                    ws.score_path().unlink(missing_ok=True)
                    run = ws.run("--effects", look, "--replay", FRAME_COST.REPLAYS / replay, "--frames", frames,
                                 "--trace", traces[look], "--record", recordings[look])
                    self.assertEqual(run.returncode, 0, f"{look}: {run.stderr}")
                full = traces["full"].read_text().splitlines()
                light = traces["light"].read_text().splitlines()
                self.assertEqual(len(full), frames)
                parted = next((i for i, (a, b) in enumerate(zip(full, light)) if a != b), None)
                self.assertIsNone(parted, f"the traces part at line {parted}")
                self.assertEqual(len(full), len(light))
                self.assertEqual(len(checks(recordings["full"])), frames // 60)
                self.assertEqual(checks(recordings["full"]), checks(recordings["light"]))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:])
