"""The language a headless start-up chooses, seen in what it says: a settings line it can't use is
one warning, in the language LANG asks for or the language setting names (lines before the setting
too), and a language the setting names without a catalogue is one line of its own."""

import os
import shutil
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "scenario"))
from gamerun import GAME, NO_LANGUAGE, Workspace  # noqa: E402

JAPANESE_SCALE = "window_scale: 1、2、fit のどれかが必要です。1 にします"
ENGLISH_SCALE = "window_scale: 1, 2 or fit is needed; using 1"


def settings(ws, text):
    folder = ws.root / "config" / "zentrova"
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "settings.ini").write_text(text)


class WarningsInTheLanguageAskedFor(unittest.TestCase):

    def test_each_environment_and_setting(self):
        cases = [
            ("ja_JP.UTF-8", "window_scale = 3\n", [JAPANESE_SCALE]),
            ("en_US.UTF-8", "window_scale = 3\n", [ENGLISH_SCALE]),
            ("C", "window_scale = 3\n", [ENGLISH_SCALE]),
            ("C", "window_scale = 3\nlanguage = ja\n", [JAPANESE_SCALE]),
            ("ja_JP.UTF-8", "language = en\nwindow_scale = 3\n", [ENGLISH_SCALE]),
            ("ja_JP.UTF-8", "language = fr\n", ["language: auto、en、ja のどれかが必要です。auto にします"]),
        ]
        with Workspace() as ws:
            for lang, text, said in cases:
                with self.subTest(lang=lang, settings=text):
                    settings(ws, text)
                    run = ws.run("--frames", 1, env={"LANG": lang})
                    self.assertEqual(run.returncode, 0, run.stderr)
                    lines = run.stderr.splitlines()
                    self.assertEqual(len(lines), len(said), run.stderr)
                    for line, words in zip(lines, said):
                        self.assertTrue(line.startswith("zentrova: "), line)
                        self.assertTrue(line.endswith(words), line)

    def test_a_chosen_language_without_its_catalogue_is_one_line(self):
        with Workspace() as ws:
            alone = ws.path("alone")
            alone.mkdir()
            shutil.copy(GAME, alone / "zentrova")
            settings(ws, "language = ja\n")
            env = {**os.environ, **ws.xdg_env(), **NO_LANGUAGE}
            run = subprocess.run([alone / "zentrova", "--data", ws.data, "--headless", "--frames", "1"],
                                 capture_output=True, text=True, env=env, timeout=120)
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertEqual(run.stderr, f"zentrova: no ja catalogue in {alone}/locale; the texts stay as they are\n")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
