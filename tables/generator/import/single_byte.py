#!/usr/bin/env python3
"""Writes the base mappings of the single-byte code pages as normalised text.

usage: single_byte.py CODEPAGE_JSON OUT_DIR

CODEPAGE_JSON is the dump of the npm package `codepage` that import_mappings.sh
makes (one array of 256 code points or null per code page number). Every file
written is the *base* of a table: the vendor's or the standard's assignment of
each byte. The platform's own changes (C1 fill, private-use code points,
swaps), the entry filter and all the checks are the generator's business, so
they are not applied here.

Sources and versions:
  npm  the npm package `codepage` (version printed into each file header).
       Its README marks each table "unicode.org" (the vendors' published
       tables) or "Windows 7" (the platform's own tables).
  py   Python's codecs (the interpreter's version is printed into each header).
       The Macintosh codecs are Apple's current tables, with the euro sign.
  ascii  US-ASCII, 0x00 to 0x7F.
  iconv  glibc iconv (its version is printed into each header).

Each table's source is in TABLES below, with the reason where it matters.
"""

import json
import platform
import subprocess
import sys
import unicodedata
from pathlib import Path

NPM_VERSION_KEY = "__version__"

# name of the mapping file (without .txt), source, source table, why.
TABLES = [
    # OEM pages: Microsoft's published tables (npm "unicode.org"; 720 and 858
    # are npm "Windows 7" and equal Python's cp720 and cp858, which are
    # Microsoft's too).
    ("sb-cp437", "npm", 437, ""),
    ("sb-cp720", "npm", 720, ""),
    ("sb-cp737", "npm", 737, ""),
    ("sb-cp775", "npm", 775, ""),
    ("sb-cp850", "npm", 850, ""),
    ("sb-cp852", "npm", 852, ""),
    ("sb-cp855", "npm", 855, ""),
    ("sb-cp857", "npm", 857, ""),
    ("sb-cp858", "npm", 858, ""),
    ("sb-cp860", "npm", 860, ""),
    ("sb-cp861", "npm", 861, ""),
    ("sb-cp862", "npm", 862, ""),
    ("sb-cp863", "npm", 863, ""),
    ("sb-cp864", "npm", 864, ""),
    ("sb-cp865", "npm", 865, ""),
    ("sb-cp866", "npm", 866, ""),
    ("sb-cp869", "npm", 869, ""),
    # Windows pages: Microsoft's published tables, undefined bytes left open.
    ("sb-cp874", "npm", 874, ""),
    ("sb-cp1250", "npm", 1250, ""),
    ("sb-cp1251", "npm", 1251, ""),
    ("sb-cp1252", "npm", 1252, ""),
    ("sb-cp1253", "npm", 1253, ""),
    ("sb-cp1254", "npm", 1254, ""),
    ("sb-cp1255", "npm", 1255, ""),
    ("sb-cp1256", "npm", 1256, ""),
    ("sb-cp1257", "npm", 1257, ""),
    ("sb-cp1258", "npm", 1258, ""),
    # EBCDIC pages. 037, 500, 875 and 1026 are the published tables (npm
    # "unicode.org", equal to Python's); the others are npm "Windows 7", the
    # platform's tables, which for these pages have no changes to a base.
    # glibc iconv differs from the platform in a few bytes of 870, 875, 1026,
    # 273, 278, 285, 424 and 871 and in all katakana of 290, so it is not used
    # for them.
    ("sb-ibm037", "npm", 37, ""),
    ("sb-ibm500", "npm", 500, ""),
    ("sb-ibm870", "npm", 870, ""),
    ("sb-ibm875", "npm", 875, "the six unassigned bytes are written as U+001A (SUB)"),
    ("sb-ibm1026", "npm", 1026, ""),
    # IBM's own 1047 (glibc), not npm's, which is the platform's table with
    # 0x15 and 0x25 already exchanged.
    ("sb-ibm1047", "iconv", "IBM1047", "IBM's table; npm's copy has 0x15/0x25 exchanged"),
    ("sb-ibm1140", "npm", 1140, ""),
    ("sb-ibm1141", "npm", 1141, ""),
    ("sb-ibm1142", "npm", 1142, ""),
    ("sb-ibm1143", "npm", 1143, ""),
    ("sb-ibm1144", "npm", 1144, ""),
    ("sb-ibm1145", "npm", 1145, ""),
    ("sb-ibm1146", "npm", 1146, ""),
    ("sb-ibm1147", "npm", 1147, ""),
    ("sb-ibm1148", "npm", 1148, ""),
    ("sb-ibm1149", "npm", 1149, ""),
    ("sb-ibm273", "npm", 20273, ""),
    ("sb-ibm277", "npm", 20277, ""),
    ("sb-ibm278", "npm", 20278, ""),
    ("sb-ibm280", "npm", 20280, ""),
    ("sb-ibm284", "npm", 20284, ""),
    ("sb-ibm285", "npm", 20285, ""),
    ("sb-ibm290", "npm", 20290, ""),
    ("sb-ibm297", "npm", 20297, ""),
    ("sb-ibm424", "npm", 20424, ""),
    ("sb-ibm833", "npm", 20833, ""),
    ("sb-ibm838", "npm", 20838, "IBM 838 itself"),
    ("sb-ibm871", "npm", 20871, ""),
    ("sb-ibm1025", "npm", 21025, ""),
    # Macintosh pages: Apple's current tables (Python); npm's copies are older
    # editions or already the platform's. Mac OS Ukrainian has no base of its
    # own: it is Mac OS Cyrillic.
    ("sb-mac-roman", "py", "mac_roman", ""),
    ("sb-mac-arabic", "py", "mac_arabic", ""),
    ("sb-mac-greek", "py", "mac_greek", ""),
    ("sb-mac-cyrillic", "py", "mac_cyrillic", ""),
    ("sb-mac-romanian", "py", "mac_romanian", ""),
    ("sb-mac-centeuro", "py", "mac_latin2", ""),
    ("sb-mac-icelandic", "py", "mac_iceland", ""),
    ("sb-mac-turkish", "py", "mac_turkish", ""),
    ("sb-mac-croatian", "py", "mac_croatian", ""),
    # ISO 8859 parts in their current editions (Python).
    ("sb-iso-8859-1", "py", "iso8859_1", ""),
    ("sb-iso-8859-2", "py", "iso8859_2", ""),
    ("sb-iso-8859-3", "py", "iso8859_3", ""),
    ("sb-iso-8859-4", "py", "iso8859_4", ""),
    ("sb-iso-8859-5", "py", "iso8859_5", ""),
    ("sb-iso-8859-6", "py", "iso8859_6", ""),
    ("sb-iso-8859-7", "py", "iso8859_7", ""),
    ("sb-iso-8859-8", "py", "iso8859_8", ""),
    ("sb-iso-8859-9", "py", "iso8859_9", ""),
    ("sb-iso-8859-13", "py", "iso8859_13", ""),
    ("sb-iso-8859-15", "py", "iso8859_15", ""),
    # KOI8: RFC 1489 and RFC 2319 (Python).
    ("sb-koi8-r", "py", "koi8_r", ""),
    ("sb-koi8-u", "py", "koi8_u", ""),
    # The base of the 7-bit pages.
    ("sb-us-ascii", "ascii", None, ""),
]

# npm's "Windows 7" tables carry a stray copy of another byte's character at
# 0x00 and 0x01 (an artefact of their conversion); those bytes are NUL and SOH
# in every one of these pages.
NPM_STRAY_LEADING = {870, 1047, 20273, 20277, 20278, 20280, 20284, 20285, 20290, 20297,
                     20424, 20833, 20838, 20871, 21025}

# IBM 838 has the five tone marks at two bytes each; the platform table that
# npm holds dropped one of each pair (0x51, 0xCA, 0xE1, 0xFD, 0xFE), so they
# are put back to give IBM's table.
IBM838_SECOND_TONE_MARKS = {0x51: 0x0E48, 0xCA: 0x0E49, 0xE1: 0x0E4A, 0xFD: 0x0E4B,
                            0xFE: 0x0E4C}

# T.61 accent bytes and the combining mark of each.
T61_ACCENT_MARKS = {0xC1: 0x0300, 0xC2: 0x0301, 0xC3: 0x0302, 0xC4: 0x0303, 0xC5: 0x0304,
                    0xC6: 0x0306, 0xC7: 0x0307, 0xC8: 0x0308, 0xCA: 0x030A, 0xCB: 0x0327,
                    0xCD: 0x030B, 0xCE: 0x0328, 0xCF: 0x030C}
# Base bytes that an accent may precede: the ASCII letters, and Æ and æ at
# 0xE1 and 0xF1.
T61_BASES = {b: b for b in list(range(0x41, 0x5B)) + list(range(0x61, 0x7B))}
T61_BASES.update({0xE1: 0x00C6, 0xF1: 0x00E6})


def from_npm(pages, number):
    table = pages[str(number)]
    values = list(table)
    if number in NPM_STRAY_LEADING:
        values[0], values[1] = 0x00, 0x01
    return values


def from_python(codec):
    values = []
    for b in range(256):
        try:
            s = bytes([b]).decode(codec)
        except UnicodeDecodeError:
            values.append(None)
            continue
        values.append(ord(s) if len(s) == 1 and s != "\ufffd" else None)
    return values


def from_iconv(charset):
    values = []
    for b in range(256):
        r = subprocess.run(["iconv", "-f", charset, "-t", "UTF-32BE"], input=bytes([b]),
                           capture_output=True)
        ok = r.returncode == 0 and len(r.stdout) == 4
        values.append(int.from_bytes(r.stdout, "big") if ok else None)
    return values


def iconv_version():
    r = subprocess.run(["iconv", "--version"], capture_output=True, text=True)
    return r.stdout.splitlines()[0] if r.stdout else "iconv"


def write_mapping(path, header, pairs):
    with open(path, "w", encoding="ascii", newline="\n") as out:
        for line in header:
            out.write("# " + line + "\n")
        for key, cp in pairs:
            out.write("%s\t%04X\n" % (key, cp))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: single_byte.py CODEPAGE_JSON OUT_DIR")
    pages = json.load(open(sys.argv[1]))
    out_dir = Path(sys.argv[2])
    npm_version = pages.get(NPM_VERSION_KEY, "?")
    py_version = "Python %s codecs" % platform.python_version()
    glibc = iconv_version()
    for name, source, table, note in TABLES:
        if source == "npm":
            values = from_npm(pages, table)
            what = "npm package codepage %s, table %s" % (npm_version, table)
        elif source == "py":
            values = from_python(table)
            what = "%s, codec %s" % (py_version, table)
        elif source == "iconv":
            values = from_iconv(table)
            what = "%s, charset %s" % (glibc, table)
        else:
            values = [b if b < 0x80 else None for b in range(256)]
            what = "US-ASCII"
        if name == "sb-ibm838":
            for b, cp in IBM838_SECOND_TONE_MARKS.items():
                assert values[b] is None, "npm's 20838 changed at 0x%02X" % b
                values[b] = cp
            note = "0x51, 0xCA, 0xE1, 0xFD, 0xFE: IBM's second tone-mark codes put back"
        header = ["Generated by tables/generator/import/single_byte.py; do not edit.",
                  "Base mapping (byte, code point) from " + what + "."]
        if note:
            header.append("Note: " + note + ".")
        pairs = [("%02X" % b, cp) for b, cp in enumerate(values) if cp is not None]
        write_mapping(out_dir / (name + ".txt"), header, pairs)

    # The T.61 accent pairs: Unicode canonical composition of each base with
    # each accent's combining mark, wherever it gives one character. Which
    # pairs the table keeps is the generator's rule.
    pairs = []
    for accent, mark in sorted(T61_ACCENT_MARKS.items()):
        for byte, base in sorted(T61_BASES.items()):
            composed = unicodedata.normalize("NFC", chr(base) + chr(mark))
            if len(composed) == 1:
                pairs.append(("%02X%02X" % (accent, byte), ord(composed)))
    header = ["Generated by tables/generator/import/single_byte.py; do not edit.",
              "T.61 accent byte + base byte -> canonical composition of the base with the",
              "accent's combining mark (Unicode %s, %s unicodedata)."
              % (unicodedata.unidata_version, py_version)]
    write_mapping(out_dir / "sb-t61-compositions.txt", header, pairs)


if __name__ == "__main__":
    main()
