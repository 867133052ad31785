#!/usr/bin/env python3
"""The translation catalogue is current: lupdate, run over the sources into a copy of
i18n/quelmar_en.ts, finds no text that the catalogue lacks or has not translated, and none that
the sources no longer use. A text added to the program without its English translation fails
here, with the command that collects it into the catalogue.

usage: check_translations.py LUPDATE SOURCE_FOLDER CATALOGUE
"""
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from pathlib import Path


def messages(path):
    """{(context, source, comment): finished} of a catalogue."""
    found = {}
    for context in ET.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            finished = (translation is not None and translation.get("type") is None
                        and bool(translation.text))
            key = (name, message.findtext("source"), message.findtext("comment") or "")
            found[key] = finished
    return found


def main():
    lupdate, sources, catalogue = sys.argv[1:4]
    committed = messages(catalogue)
    with tempfile.TemporaryDirectory() as folder:
        updated_path = Path(folder) / Path(catalogue).name
        shutil.copyfile(catalogue, updated_path)
        subprocess.run([lupdate, sources, "-extensions", "cpp,h", "-source-language", "de",
                        "-target-language", "en", "-locations", "none", "-no-obsolete",
                        "-silent", "-ts", str(updated_path)], check=True)
        updated = messages(updated_path)
    problems = []
    for key, finished in sorted(updated.items()):
        if key not in committed:
            problems.append("not in the catalogue: %s %r" % (key[0], key[1]))
        elif not finished:
            problems.append("not translated: %s %r" % (key[0], key[1]))
    for key in sorted(set(committed) - set(updated)):
        problems.append("no longer used by the sources: %s %r" % (key[0], key[1]))
    if problems:
        print("\n".join(problems))
        print("%d problems. Collect the texts with `cmake --build BUILD --target "
              "update_translations` and translate them in %s." % (len(problems), catalogue))
        return 1
    print("%d texts, all translated" % len(updated))
    return 0


if __name__ == "__main__":
    sys.exit(main())
