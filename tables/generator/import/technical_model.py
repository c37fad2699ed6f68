#!/usr/bin/python3
"""Writes the technical-string model of the text judge: how likely a run of
ASCII characters is as one of the strings programs hold (identifiers, paths,
registry keys, format strings, menu items with their accelerators, messages)
against as what a decoder makes of bytes that are not text.

  unicode/technical_model.txt

  # comments
  alphabet CP...          the characters the model knows, in index order
                          (tab, line feed, carriage return, U+0020 to U+007E)
  model NAME              the rows below are this model's
  row CONTEXT V... END    log2 P(character | the one before) for each
                          character of the alphabet, in hundredths of a bit,
                          then log2 P(the string ends | the one before) (0 in
                          the background models, whose bytes go on); CONTEXT
                          is the character before (hexadecimal), or "start"
                          for the first character of a string

Models:
  text     the strings: character pairs of strings taken by parsers from real
           binaries, smoothed toward their single characters (Witten-Bell)
  bytes    background through a decoder that reads a byte as its ASCII
           character: P(byte c | byte before p) over all bytes, so that the
           chance of leaving the alphabet is the rest
  utf16le  background through UTF-16LE: 16-bit units at either alignment
  utf16be  the same, big-endian

Text sources (parsers, not guesses at where a string begins):
  - ELF files of /usr/bin and /usr/lib/x86_64-linux-gnu (pyelftools): the
    names of .dynstr, the NUL-ended items of .rodata that are all printable,
    .comment;
  - Wine's PE files (pefile): string tables, menus, dialog texts, version
    strings, import and export names;
  - the registry keys and values of Wine's wine.inf;
HELD_OUT files of either kind are left out: the real-structure benchmark
(bench/real_structure.py) and the tests measure on them.
Background sources: the sections of machine code and of tables of numbers of
the same ELF and PE files (BACKGROUND_SECTIONS), the compressed bytes of
Debian's changelog.Debian.gz files, random bytes of a fixed seed, and base64
lines of random bytes (printable, not text).

usage: technical_model.py   (the files of Debian's wine, python3-pefile and
       python3-pyelftools packages installed)
"""
import base64
import glob
import math
import os
import random
import struct
import sys

import pefile
from elftools.elf.elffile import ELFFile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "unicode", "technical_model.txt")

ALPHABET = [0x09, 0x0A, 0x0D] + list(range(0x20, 0x7F))
INDEX = {c: i for i, c in enumerate(ALPHABET)}
WINE = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"
# Measured on, never trained on.
HELD_OUT = {"notepad.exe", "regedit.exe", "winecfg.exe", "wordpad.exe", "shell32.dll",
            "comctl32.dll", "user32.dll", "comdlg32.dll", "tar", "gzip", "make", "grep",
            "bash", "libc.so.6"}
# Files of each kind, the first in name order; bytes of background a file.
ELF_FILES = 400
PE_FILES = 400
BACKGROUND_PER_FILE = 1 << 17
# Sections of machine code and of tables of numbers (relocations, symbols,
# unwind data), which hold no strings.
BACKGROUND_SECTIONS = {".text", ".eh_frame", ".rela.dyn", ".dynsym", ".gnu.hash", ".pdata",
                       ".reloc"}
RANDOM_BYTES = 1 << 24
BASE64_BYTES = 1 << 22


def printable(s):
    return len(s) > 0 and all(ord(ch) in INDEX for ch in s)


def elf_files():
    names = sorted(glob.glob("/usr/bin/*")) + sorted(glob.glob("/usr/lib/x86_64-linux-gnu/*.so*"))
    out = []
    for name in names:
        if os.path.islink(name) or not os.path.isfile(name) or os.path.basename(name) in HELD_OUT:
            continue
        with open(name, "rb") as f:
            if f.read(4) != b"\x7fELF":
                continue
        out.append(name)
    step = max(1, len(out) // ELF_FILES)
    return out[::step][:ELF_FILES]


def nul_items(data, least=2):
    for item in data.split(b"\0"):
        try:
            s = item.decode("ascii")
        except UnicodeDecodeError:
            continue
        if len(s) >= least and printable(s):
            yield s


def elf_strings(name, strings, background):
    with open(name, "rb") as f:
        try:
            elf = ELFFile(f)
            for section in elf.iter_sections():
                if section.name in (".dynstr", ".comment"):
                    strings.extend(nul_items(section.data()))
                elif section.name == ".rodata":
                    strings.extend(nul_items(section.data(), 4))
                elif section.name in BACKGROUND_SECTIONS:
                    background.append(section.data()[:BACKGROUND_PER_FILE])
        except Exception:  # a file the parser does not take: none of its strings
            return


def utf16_strings(data):
    """NUL-ended UTF-16LE items of resource data (dialog templates hold their
    texts so, among numeric fields that are not printable)."""
    for item in data.decode("utf-16le", "replace").split("\0"):
        if len(item) >= 2 and printable(item):
            yield item


def string_table(data):
    at = 0
    while at + 2 <= len(data):
        (n,) = struct.unpack_from("<H", data, at)
        at += 2
        s = data[at:at + 2 * n].decode("utf-16le", "replace")
        at += 2 * n
        if n and printable(s):
            yield s


def menu_items(data):
    """Texts of a standard menu template (MENUITEMTEMPLATE); an extended one
    falls back to its NUL-ended items."""
    if len(data) < 4:
        return
    version, offset = struct.unpack_from("<HH", data, 0)
    if version != 0:
        yield from utf16_strings(data)
        return
    at = 4 + offset
    while at + 2 <= len(data):
        (flags,) = struct.unpack_from("<H", data, at)
        at += 2
        if not flags & 0x10:  # MF_POPUP has no id
            at += 2
        end = at
        while end + 2 <= len(data) and data[end:end + 2] != b"\0\0":
            end += 2
        s = data[at:end].decode("utf-16le", "replace")
        at = end + 2
        if s and printable(s):
            yield s


def pe_strings(name, strings, background):
    try:
        pe = pefile.PE(name, fast_load=False)
    except Exception:
        return
    for section in pe.sections:
        if section.Name.rstrip(b"\0").decode("ascii", "replace") in BACKGROUND_SECTIONS:
            background.append(section.get_data()[:BACKGROUND_PER_FILE])
    for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", []):
        strings.append(entry.dll.decode("ascii", "replace"))
        strings.extend(i.name.decode("ascii", "replace") for i in entry.imports if i.name)
    exports = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
    if exports:
        strings.extend(e.name.decode("ascii", "replace") for e in exports.symbols if e.name)
    for info in getattr(pe, "FileInfo", []) or []:
        for block in info:
            for table in getattr(block, "StringTable", []):
                for key, value in table.entries.items():
                    strings.extend(s.decode("utf-8", "replace") for s in (key, value))
    root = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    if not root:
        return
    for kind in root.entries:
        if kind.id not in (4, 5, 6) or not hasattr(kind, "directory"):
            continue
        for named in kind.directory.entries:
            for lang in getattr(named, "directory", None).entries if hasattr(named, "directory") else []:
                d = lang.data.struct
                data = pe.get_data(d.OffsetToData, d.Size)
                if kind.id == 6:
                    strings.extend(string_table(data))
                elif kind.id == 4:
                    strings.extend(menu_items(data))
                else:
                    strings.extend(utf16_strings(data))


def wine_inf_strings(strings):
    with open("/usr/share/wine/wine.inf", encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if not line.startswith("HK"):
                continue
            for field in line.split(","):
                field = field.strip().strip('"')
                if len(field) >= 2 and printable(field) and "%" not in field[:1]:
                    strings.append(field)


def text_model(groups):
    """Groups of strings, each weighed as much as the others in all (the
    strings of Unix programs far outnumber those of Windows programs here,
    and a model of one would miss the other's drive letters and accelerators)."""
    n = len(ALPHABET)
    # Column n: the string ends. Row n: the context of its first character.
    pairs = [[0.0] * (n + 1) for _ in range(n + 1)]
    single = [0.0] * (n + 1)
    sizes = [sum(len(s) + 1 for s in g) for g in groups]
    for strings, size in zip(groups, sizes):
        w = max(sizes) / size
        for s in strings:
            before = n
            for ch in s:
                c = INDEX[ord(ch)]
                pairs[before][c] += w
                single[c] += w
                before = c
            pairs[before][n] += w
            single[n] += w
    total = sum(single)
    uni = [(single[c] + 1) / (total + n + 1) for c in range(n + 1)]
    rows = []
    for p in range(n + 1):
        seen = sum(pairs[p])
        kinds = sum(1 for v in pairs[p] if v)
        lam = seen / (seen + kinds) if seen else 0.0
        rows.append([lam * (pairs[p][c] / seen if seen else 0) + (1 - lam) * uni[c]
                     for c in range(n + 1)])
    return rows, sum(sizes)


def background_model(chunks, unit, big_endian=False):
    """P(unit c | unit before p) for c and p in the alphabet, over all units of
    the background; units of two bytes are read at both alignments."""
    n = len(ALPHABET)
    symbols = 256 if unit == 1 else 65536
    pairs = [[0] * n for _ in range(n + 1)]
    context = [0] * (n + 1)
    total = 0
    for data in chunks:
        alignments = [0] if unit == 1 else [0, 1]
        for a in alignments:
            body = data[a:]
            if unit == 1:
                units = body
            else:
                count = len(body) // 2
                units = struct.unpack((">" if big_endian else "<") + "%dH" % count, body[:2 * count])
            before = None
            for u in units:
                c = INDEX.get(u, -1)
                if before is not None:
                    b = INDEX.get(before, -1)
                    if b >= 0:
                        context[b] += 1
                        if c >= 0:
                            pairs[b][c] += 1
                if c >= 0:
                    pairs[n][c] += 1
                context[n] += 1
                total += 1
                before = u
    half = symbols / 2
    return [[(pairs[p][c] + 0.5) / (context[p] + half) for c in range(n)] + [1.0]
            for p in range(n + 1)], total


def write(models, notes):
    with open(OUT, "w", encoding="ascii") as out:
        out.write("# Technical-string model of the text judge, by "
                  "tables/generator/import/technical_model.py\n")
        for note in notes:
            out.write("# " + note + "\n")
        out.write("alphabet " + " ".join("%02X" % c for c in ALPHABET) + "\n")
        for name, rows in models:
            out.write("model " + name + "\n")
            for p, row in enumerate(rows):
                context = "start" if p == len(ALPHABET) else "%02X" % ALPHABET[p]
                out.write("row " + context + " " +
                          " ".join(str(round(100 * math.log2(v))) for v in row) + "\n")


def main():
    strings, background = [], []
    elves = elf_files()
    for name in elves:
        elf_strings(name, strings, background)
    elf_count = len(strings)
    pes = sorted(f for f in os.listdir(WINE) if f.lower() not in HELD_OUT)
    step = max(1, len(pes) // PE_FILES)
    pes = pes[::step][:PE_FILES]
    for name in pes:
        pe_strings(os.path.join(WINE, name), strings, background)
    pe_count = len(strings) - elf_count
    wine_inf_strings(strings)
    inf_count = len(strings) - elf_count - pe_count
    for name in sorted(glob.glob("/usr/share/doc/*/changelog.Debian.gz"))[:400]:
        with open(name, "rb") as f:
            background.append(f.read()[10:BACKGROUND_PER_FILE])
    background.append(random.Random(1).randbytes(RANDOM_BYTES))
    # Printable bytes that are not text: base64 lines of random bytes, as in
    # mail and PEM blocks (and UTF-7's shifted letters).
    background.append(base64.encodebytes(random.Random(2).randbytes(BASE64_BYTES)))
    # Each distinct string once: a name in every file's imports is one string.
    unix = sorted(set(s for s in strings[:elf_count] if printable(s)))
    windows = sorted(set(s for s in strings[elf_count:] if printable(s)))
    text, chars = text_model([unix, windows])
    bytes_model, byte_total = background_model(background, 1)
    le, units = background_model(background, 2)
    be, _ = background_model(background, 2, big_endian=True)
    notes = [
        "text: %d characters of %d distinct strings of Unix programs (%d ELF files) and %d of"
        " Windows programs (%d PE files of Wine; wine.inf), weighed alike (held out: %s); strings"
        " read: %d, %d, %d" %
        (chars, len(unix), len(elves), len(windows), len(pes), " ".join(sorted(HELD_OUT)),
         elf_count, pe_count, inf_count),
        "background: %d bytes (%d units a byte order): code and tables of those files, "
        "changelog.Debian.gz, %d random bytes, base64 of %d random bytes" %
        (byte_total, units, RANDOM_BYTES, BASE64_BYTES),
    ]
    write([("text", text), ("bytes", bytes_model), ("utf16le", le), ("utf16be", be)], notes)
    print("\n".join(notes), file=sys.stderr)


if __name__ == "__main__":
    main()
