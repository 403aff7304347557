"""`cmake --install` into a temporary prefix (with a space and a $ in it, as a player's folder may
have): every file where a Linux desktop looks for it, the desktop entry and the metainfo clean
under their validators, the entry's Exec naming the installed program by its full path, so a
launcher whose PATH lacks the prefix still starts it, the manual page clean under groff, and the
installed game run headless from an unrelated folder, finding its data by itself."""

import json
import os
import re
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


def exec_argv(value):
    """An Exec value as a launcher splits it: the string's escapes undone first, then freedesktop.org's
    quoting of the command line."""
    text = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(m[1], m[1]), value)
    text = text.replace("%%", "%")
    argv, word, quoted, i = [], None, False, 0
    while i < len(text):
        c = text[i]
        if quoted and c == "\\" and i + 1 < len(text) and text[i + 1] in '"`$\\':
            word, i = (word or "") + text[i + 1], i + 2
            continue
        if c == '"':
            quoted, word = not quoted, word or ""
        elif c == " " and not quoted:
            if word is not None:
                argv.append(word)
            word = None
        else:
            word = (word or "") + c
        i += 1
    if word is not None:
        argv.append(word)
    return argv


class InstalledGame(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.root = Path(tempfile.mkdtemp(prefix="zentrova-install-"))
        cls.addClassCleanup(shutil.rmtree, cls.root, ignore_errors=True)
        cls.prefix = cls.root / "my $games"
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

    def test_the_desktop_entry_starts_the_installed_program_by_its_full_path(self):
        entry = self.share / "applications" / "zentrova.desktop"
        exec_lines = [line for line in entry.read_text().splitlines() if line.startswith("Exec=")]
        self.assertEqual(len(exec_lines), 1)
        self.assertEqual(exec_argv(exec_lines[0][len("Exec="):]), [str(self.prefix / "bin" / "zentrova")])
        gio = shutil.which("gio")
        if gio is None:
            self.skipTest("gio is not installed")
        # GLib's launcher, as gtk-launch and the desktops' menus use it, on a PATH without the
        # prefix; without a display the game it starts says so in one line and ends.
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "ZENTROVA_DATA")}
        env.update(PATH="/usr/bin:/bin", XDG_DATA_HOME=str(self.root / "xdg"),
                   XDG_CONFIG_HOME=str(self.root / "config"))
        launched = subprocess.run([gio, "launch", str(entry)], env=env, capture_output=True, text=True,
                                  timeout=60)
        self.assertEqual(launched.returncode, 0, launched.stderr)
        self.assertIn("no display", launched.stderr)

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
