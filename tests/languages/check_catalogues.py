"""The catalogues against the texts the code marks (the template xgettext collects at build time):
each catalogue has an entry for every marked text, the English one puts every Japanese text into
English, and the Japanese one every English text into Japanese."""

import ast
import os
import re
import sys
import unittest
from pathlib import Path

POT = Path(os.environ.get("ZENTROVA_POT", "build/po/zentrova.pot"))
PO_DIR = Path(os.environ.get("ZENTROVA_PO_DIR", "po"))
JAPANESE = re.compile(r"[\u3000-\u30ff\u3400-\u9fff\uff00-\uffef]")


def read_po(path):
    """{msgid: (msgstr, fuzzy)} of a .po or .pot file, the header and obsolete entries left out."""
    entries = {}
    for block in path.read_text(encoding="utf-8").split("\n\n"):
        fields, current, fuzzy = {}, None, False
        for line in block.splitlines():
            if line.startswith("#,") and "fuzzy" in line:
                fuzzy = True
            elif line.startswith("#"):
                continue
            elif line.startswith('"') and current:
                fields[current] += ast.literal_eval(line)
            else:
                keyword, _, rest = line.partition(" ")
                current = keyword
                fields[current] = ast.literal_eval(rest) if rest else ""
        if fields.get("msgid"):
            entries[fields["msgid"]] = (fields.get("msgstr", ""), fuzzy)
    return entries


class Catalogues(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.marked = read_po(POT)
        cls.catalogues = {path.stem: read_po(path) for path in sorted(PO_DIR.glob("*.po"))}

    def test_the_code_marks_texts_and_there_are_both_catalogues(self):
        self.assertGreater(len(self.marked), 30)
        self.assertEqual(sorted(self.catalogues), ["en", "ja"])

    def test_every_marked_text_is_in_every_catalogue(self):
        for lang, entries in self.catalogues.items():
            missing = [text for text in self.marked if text not in entries]
            self.assertEqual(missing, [], f"po/{lang}.po lacks these: merge it with {POT} (po/README.md)")

    def test_each_catalogue_turns_the_other_language_into_its_own(self):
        for lang, entries in self.catalogues.items():
            for text in self.marked:
                foreign = bool(JAPANESE.search(text)) == (lang == "en")
                if not foreign:
                    continue
                shown, fuzzy = entries.get(text, ("", False))
                with self.subTest(lang=lang, text=text):
                    self.assertTrue(shown and not fuzzy, "untranslated")
                    self.assertEqual(bool(JAPANESE.search(shown)), lang == "ja", shown)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
