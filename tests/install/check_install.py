"""`cmake --install` into a temporary prefix: every file where a Linux desktop looks for it, the
desktop entry and the metainfo clean under their validators, the manual page clean under groff,
and the installed game run headless from an unrelated folder, finding its data by itself."""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

BUILD = Path(os.environ.get("ZENTROVA_BUILD_DIR", "build"))
CMAKE = os.environ.get("ZENTROVA_CMAKE", "cmake")
REPLAYS = Path(os.environ.get("ZENTROVA_REPLAYS", "tests/scenario/replays"))


def png_size(path):
    data = path.read_bytes()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG"
    return struct.unpack(">II", data[16:24])


class InstalledGame(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.root = Path(tempfile.mkdtemp(prefix="zentrova-install-"))
        cls.addClassCleanup(shutil.rmtree, cls.root, ignore_errors=True)
        cls.prefix = cls.root / "prefix"
        done = subprocess.run([CMAKE, "--install", str(BUILD), "--prefix", str(cls.prefix)],
                              capture_output=True, text=True)
        assert done.returncode == 0, done.stdout + done.stderr
        cls.share = cls.prefix / "share"

    def test_every_file_is_where_the_desktop_looks(self):
        self.assertTrue(os.access(self.prefix / "bin" / "zentrova", os.X_OK))
        for folder in ("graph", "se", "sound", "Oru", "ceo", "script"):
            self.assertTrue((self.share / "zentrova" / folder).is_dir(), folder)
        self.assertTrue((self.share / "zentrova" / "script" / "script01.txt").exists())
        self.assertFalse((self.share / "zentrova" / "script" / "score.dat").exists(),
                         "a player's high score is never installed")
        self.assertTrue((self.share / "applications" / "zentrova.desktop").exists())
        self.assertTrue((self.share / "metainfo" / "org.zentrova.zentrova.metainfo.xml").exists())
        self.assertTrue((self.share / "man" / "man6" / "zentrova.6").exists())
        for lang in ("en", "ja"):
            self.assertTrue((self.share / "locale" / lang / "LC_MESSAGES" / "zentrova.mo").exists(), lang)
        for size in (48, 128, 256):
            icon = self.share / "icons" / "hicolor" / f"{size}x{size}" / "apps" / "zentrova.png"
            self.assertEqual(png_size(icon), (size, size))

    def test_the_validators_pass_the_desktop_entry_and_the_metainfo(self):
        entry = subprocess.run(["desktop-file-validate", str(self.share / "applications" / "zentrova.desktop")],
                               capture_output=True, text=True)
        self.assertEqual((entry.returncode, entry.stdout + entry.stderr), (0, ""))
        metainfo = subprocess.run(["appstreamcli", "validate", "--no-net", "--pedantic",
                                   str(self.share / "metainfo" / "org.zentrova.zentrova.metainfo.xml")],
                                  capture_output=True, text=True)
        self.assertEqual(metainfo.returncode, 0, metainfo.stdout + metainfo.stderr)
        self.assertIn("Validation was successful.", metainfo.stdout)

    def test_the_manual_page_is_clean(self):
        page = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", str(self.share / "man" / "man6" / "zentrova.6")],
                              capture_output=True, text=True)
        self.assertEqual((page.returncode, page.stderr), (0, ""))

    def test_the_installed_game_runs_from_any_folder(self):
        elsewhere = self.root / "elsewhere"
        elsewhere.mkdir()
        env = {k: v for k, v in os.environ.items() if k != "ZENTROVA_DATA"}
        env.update(XDG_DATA_HOME=str(self.root / "xdg"), XDG_CONFIG_HOME=str(self.root / "config"))
        trace = elsewhere / "t.jsonl"
        run = subprocess.run([str(self.prefix / "bin" / "zentrova"), "--headless", "--replay",
                              str(REPLAYS / "title-start.rep"), "--frames", "130", "--trace", str(trace)],
                             cwd=elsewhere, env=env, capture_output=True, text=True, timeout=120)
        self.assertEqual(run.returncode, 0, run.stderr)
        frames = [json.loads(line) for line in trace.read_text().splitlines()]
        self.assertEqual(len(frames), 130)
        # The opening's music starts at frame 120: only a loaded track makes a sound event.
        self.assertEqual(frames[119]["sounds"], ["sound/UniteInTheSky.ogg"])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
