"""The game in English and in Japanese in a real window (Xvfb in CI). The start dialog, asked for by
LANG, says through the kit's log (--debug) which texts it drew and where; the test reads those lines,
takes the dialog's picture from the X server, then ends it as a desktop would (SIGTERM, the same as
its close box). The ending's credits and the title's menu are played from replays with screenshots.
Every picture is kept in the review folder, review/languages."""

import ctypes
import ctypes.util
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import unittest
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "scenario"))
sys.path.insert(0, str(HERE.parent / "e2e"))
from ending_scenarios import START, STAGE  # noqa: E402
from game_runs import is_menu_orange, read_png, region  # noqa: E402
from gamerun import GAME, REPLAYS, Workspace, read_trace, replay_text  # noqa: E402

REVIEW = os.environ.get("ZENTROVA_REVIEW_DIR", "")
LABEL = re.compile(r'^kit: start dialog: "(.*)" from x (\d+) to (\d+) within (\d+) to (\d+)$')
DIALOG_SIZE = (320, 200)
LANGUAGES = {"en": "en_US.UTF-8", "ja": "ja_JP.UTF-8"}
DIALOG_TEXTS = {
    "en": ["Display", "Full screen mode", "Window mode", "Start", "Exit"],
    "ja": ["画面設定", "フルスクリーンモード", "ウィンドウモード", "スタート", "終了"],
}


def keep(path, name):
    if REVIEW and path.exists():
        folder = Path(REVIEW) / "languages"
        folder.mkdir(parents=True, exist_ok=True)
        shutil.copy(path, folder / name)


def write_png(path, width, height, rgb_rows):
    raw = b"".join(b"\x00" + bytes(row) for row in rgb_rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                           + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


def window_picture(size):
    """The pixel rows (r, g, b bytes per row) of the one viewable top-level window of `size` on the
    display, read from the X server; None when there is no such window."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(None)
    if not display:
        return None
    try:
        root = x11.XDefaultRootWindow(ctypes.c_void_p(display))
        root_out, parent, children, count = ctypes.c_ulong(), ctypes.c_ulong(), ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        x11.XQueryTree(ctypes.c_void_p(display), ctypes.c_ulong(root), ctypes.byref(root_out), ctypes.byref(parent),
                       ctypes.byref(children), ctypes.byref(count))
        for i in range(count.value):
            attributes = XWindowAttributes()
            x11.XGetWindowAttributes(ctypes.c_void_p(display), ctypes.c_ulong(children[i]), ctypes.byref(attributes))
            if (attributes.width, attributes.height) != size or attributes.map_state != 2:  # IsViewable
                continue
            image = x11.XGetImage(display, children[i], 0, 0, size[0], size[1], 0xFFFFFFFF, 2)  # ZPixmap
            if not image or image.contents.bits_per_pixel != 32:
                return None
            stride = image.contents.bytes_per_line
            data = ctypes.string_at(image.contents.data, stride * size[1])
            rows = []
            for y in range(size[1]):
                line = data[y * stride:y * stride + 4 * size[0]]
                rows.append(bytes(b for x in range(size[0]) for b in (line[4 * x + 2], line[4 * x + 1], line[4 * x])))
            return rows
        return None
    finally:
        x11.XCloseDisplay(ctypes.c_void_p(display))


def run_start_dialog(ws, lang, picture):
    """Shows the start dialog under LANG=lang with the kit's log on; returns (status, [(text, x0, x1,
    space0, space1)], stderr). Its picture is written to `picture` once it has drawn."""
    env = dict(os.environ)
    env.update(ws.xdg_env())
    env.update({"LANGUAGE": "", "LC_ALL": "", "LC_MESSAGES": "", "LANG": lang, "SDL_AUDIODRIVER": "dummy"})
    game = subprocess.Popen([GAME, "--data", str(ws.data), "--debug"], env=env, stderr=subprocess.PIPE, text=True)
    lines, labels = [], []
    try:
        while len(labels) < 5:
            line = game.stderr.readline()
            if not line:
                break
            lines.append(line)
            found = LABEL.match(line.rstrip("\n"))
            if found:
                labels.append((found.group(1), *map(int, found.groups()[1:])))
        time.sleep(0.5)  # a few of its redraws, a tenth of a second apart
        rows = window_picture(DIALOG_SIZE)
        if rows:
            write_png(picture, *DIALOG_SIZE, rows)
        game.send_signal(signal.SIGTERM)
        rest = game.communicate(timeout=60)[1]
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
    return game.returncode, labels, "".join(lines) + rest


class StartDialogInEachLanguage(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        cls.runs = {}
        for name, lang in {**LANGUAGES, "C": "C"}.items():
            picture = cls.ws.path(f"start-dialog-{name}.png")
            cls.runs[name] = run_start_dialog(cls.ws, lang, picture) + (picture,)
            if name in LANGUAGES:
                keep(picture, f"start-dialog-{name}.png")

    def test_the_dialog_draws_its_texts_in_the_language_asked_for(self):
        for name, expected in [("en", DIALOG_TEXTS["en"]), ("ja", DIALOG_TEXTS["ja"]), ("C", DIALOG_TEXTS["ja"])]:
            status, labels, stderr, _ = self.runs[name]
            with self.subTest(name):
                self.assertEqual(status, 0, stderr)
                self.assertEqual([label[0] for label in labels], expected, stderr)

    def test_every_text_fits_its_control(self):
        for name in LANGUAGES:
            for text, left, right, space_left, space_right in self.runs[name][1]:
                with self.subTest(name=name, text=text):
                    self.assertGreaterEqual(left, space_left + 4)
                    self.assertLessEqual(right, space_right - 4)

    def test_the_window_shows_dark_letters_where_each_text_is(self):
        for name in LANGUAGES:
            status, labels, stderr, picture = self.runs[name]
            with self.subTest(name):
                self.assertTrue(picture.exists(), "no picture of the dialog was taken")
                width, height, rows = read_png(picture)
                self.assertEqual((width, height), DIALOG_SIZE)
                ink = [sum(1 for x in range(left, right) for y in range(0, height) if max(rows[y][x]) < 90)
                       for _, left, right, _, _ in labels]
                self.assertTrue(all(count > 20 for count in ink), ink)


class CreditsInEachLanguage(unittest.TestCase):
    """The two-line stage of the ending scenario, played from START into the credits: the headings,
    the first rows rising beside the first picture, and the last rows with the longest heading."""

    MOMENTS = {"headings": 5.0, "credits": 30.0, "last-rows": 70.0}

    @classmethod
    def setUpClass(cls):
        cls.ws = Workspace()
        cls.addClassCleanup(cls.ws.close)
        (cls.ws.data / "script" / "script01.txt").write_text(STAGE)
        replay = cls.ws.path("ending.rep")
        replay.write_text(replay_text(*START))
        trace = cls.ws.path("h.jsonl")
        run = cls.ws.run("--replay", replay, "--frames", 6000, "--trace", trace)
        assert run.returncode == 0, run.stderr
        frames = read_trace(trace)
        moments = {name: next(f["frame"] for f in frames if f["ending"] and f["ending"]["credit"] >= at)
                   for name, at in cls.MOMENTS.items()}
        cls.results = {}
        for name, lang in LANGUAGES.items():
            args = ["--window", "--unpaced", "--replay", replay, "--frames", max(moments.values()) + 1]
            for moment, frame in moments.items():
                args += ["--screenshot", f"{frame}:{cls.ws.path(f'{moment}-{name}.png')}"]
            cls.results[name] = cls.ws.run(*args, headless=False, env={"SDL_AUDIODRIVER": "dummy", "LANG": lang})
            for moment in moments:
                keep(cls.ws.path(f"{moment}-{name}.png"), f"ending-{moment}-{name}.png")

    def rows(self, moment, name):
        self.assertEqual(self.results[name].returncode, 0, self.results[name].stderr)
        return read_png(self.ws.path(f"{moment}-{name}.png"))[2]

    def test_the_texts_change_with_the_language_and_the_picture_does_not(self):
        for moment in self.MOMENTS:
            english, japanese = self.rows(moment, "en"), self.rows(moment, "ja")
            with self.subTest(moment):
                if moment != "headings":
                    self.assertEqual(region(english, 0, 0, 400, 600), region(japanese, 0, 0, 400, 600), "the picture")
                self.assertNotEqual(region(english, 0, 0, 800, 600), region(japanese, 0, 0, 800, 600))
                for rows in (english, japanese):
                    white = sum(1 for p in region(rows, 0, 0, 800, 600, 1) if min(p) > 200)
                    self.assertGreater(white, 150, "white letters")

    def test_no_letter_touches_the_right_edge(self):
        for name in LANGUAGES:
            for moment in ("credits", "last-rows"):
                rows = self.rows(moment, name)
                with self.subTest(name=name, moment=moment):
                    self.assertEqual([p for p in region(rows, 796, 0, 800, 600, 1) if min(p) > 60], [])


class TitleMenuInJapanese(unittest.TestCase):
    """title-exit.rep up to its menu, with LANG=ja_JP.UTF-8: the prompt and the menu in Japanese,
    orange where the English ones stand."""

    def test_the_prompt_and_the_menu(self):
        with Workspace() as ws:
            args = ["--window", "--unpaced", "--replay", REPLAYS / "title-exit.rep", "--frames", 56]
            for frame, name in {35: "pressz", 55: "menu"}.items():
                args += ["--screenshot", f"{frame}:{ws.path(name + '.png')}"]
            run = ws.run(*args, headless=False, env={"SDL_AUDIODRIVER": "dummy", "LANG": "ja_JP.UTF-8"})
            self.assertEqual(run.returncode, 0, run.stderr)
            for name in ("pressz", "menu"):
                keep(ws.path(name + ".png"), f"title-{name}-ja.png")
            prompt = read_png(ws.path("pressz.png"))[2]
            self.assertGreater(sum(map(is_menu_orange, region(prompt, 200, 325, 600, 370, 1))), 150)
            menu = read_png(ws.path("menu.png"))[2]
            for top in (400, 460):
                self.assertGreater(sum(map(is_menu_orange, region(menu, 100, top, 230, top + 35, 1))), 50, top)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:], verbosity=2)
