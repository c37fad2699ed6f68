#!/usr/bin/env python3
"""Writes the Han characters that make up nearly all of everyday Chinese and
Japanese text, from the Unihan database as Debian's `unicode-data` package
installs it:

  unicode/common_han.txt   one code point a line (hexadecimal), ascending

They are the TOP most frequent characters of modern Chinese by their counts
in kHanyuPinlu, the traditional forms of those (kTraditionalVariant), and
the Jōyō kanji of Japanese (kJoyoKanji). Misread bytes land on characters of
a standard's level 1 nearly at random, of which only a fifth or so are here;
real text has nine in ten or more.

usage: common_han.py [UCD_DIR]   (default /usr/share/unicode)
"""
import bz2
import collections
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "unicode", "common_han.txt")
TOP = 1500


def package_version():
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", "unicode-data"],
                              capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def fields(path, key):
    with bz2.open(path, "rt", encoding="utf-8") as f:
        for line in f:
            if line.startswith("U+") and "\t" + key + "\t" in line:
                cp, _, value = line.rstrip("\n").split("\t", 2)
                yield int(cp[2:], 16), value


def code_points(value):
    return [int(m, 16) for m in re.findall(r"U\+([0-9A-F]+)", value)]


def main():
    ucd = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
    counts = collections.Counter()
    for cp, value in fields(os.path.join(ucd, "Unihan_Readings.txt.bz2"), "kHanyuPinlu"):
        counts[cp] = sum(int(n) for n in re.findall(r"\((\d+)\)", value))
    top = {cp for cp, _ in counts.most_common(TOP)}
    common = set(top)
    for cp, value in fields(os.path.join(ucd, "Unihan_Variants.txt.bz2"), "kTraditionalVariant"):
        if cp in top:
            common.update(code_points(value))
    for cp, _ in fields(os.path.join(ucd, "Unihan_OtherMappings.txt.bz2"), "kJoyoKanji"):
        common.add(cp)
    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write("# Common Han characters of Chinese and Japanese, from unicode-data %s (Unihan:\n"
                "# the %d most frequent by kHanyuPinlu, their kTraditionalVariant, kJoyoKanji),\n"
                "# by tables/generator/import/common_han.py\n" % (package_version(), TOP))
        for cp in sorted(common):
            f.write("%04X\n" % cp)


if __name__ == "__main__":
    main()
