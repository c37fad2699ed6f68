#!/usr/bin/env python3
"""Writes a corpus with known answers: real text in many languages and
encodings, planted at recorded offsets inside binary background.

usage: bench/plant_corpus.py [--mib 16] [--seed 1] [--share 0.30]
                             CORPUS ANSWERS

The background is slices of the system's ELF files (machine code and data),
random bytes, zero runs and tables of little-endian numbers, scrubbed so that
it holds no run of four printable ASCII bytes and no run of four ASCII
characters in UTF-16 (either byte order, either alignment). Planted strings
come in clusters, as in a string table: each string is fenced by zero bytes,
UTF-16 strings start at even offsets.

ANSWERS is JSON Lines, one object per planted string:
  offset, length   the planted bytes, shift and escape sequences included
  head, tail       how many of those bytes at the start and the end only set
                   or reset a shift state (a decoder may leave them out)
  encoding         the short name velmorat reports for it; family (see
                   bench/families.txt); codec (the Python codec that wrote it)
  lang, chars, text   language, length in characters, text as UTF-8
The text is what a correct decoder gives for the planted bytes. Text comes
from bench/text/<lang>.txt; it is encoded with Python's codecs (public
mapping data), characters whose mapping differs between the vendor and the
standard variant of a code page are avoided.

Same seed and same system files give the same corpus.
"""
import argparse
import bisect
import codecs
import fnmatch
import json
import math
import os
import random
import re
import struct
import sys
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))

LATIN1 = ["de", "fr", "es", "it", "pt_BR", "nl", "sv", "da", "fi"]
CENTRAL = ["pl", "cs", "hu", "ro"]
CYRILLIC = ["ru", "uk", "bg", "sr"]
BALTIC = ["lt", "lv", "et"]
CJK = ["ja", "zh_CN", "zh_TW", "ko"]
EVERY = sorted(LATIN1 + CENTRAL + CYRILLIC + BALTIC + CJK +
               ["en", "el", "tr", "vi", "he", "ar", "th"])

# velmorat's short name, how it is written, languages, weight. A writer is a
# Python codec, optionally with a sibling codec that must give the same bytes
# (and so the same reading) for every character used.
ENCODINGS = [
    ("utf-8", "utf_8", EVERY, 12),
    ("utf-16le", "utf_16_le", EVERY + CJK * 3, 10),
    ("utf-16be", "utf_16_be", EVERY, 3),
    ("utf-7", "utf_7", ["de", "fr", "ru", "el", "ja", "zh_CN", "ko"], 1.5),
    ("us-ascii", "ascii", ["en"], 3),
    ("windows-1250", "cp1250", CENTRAL, 2),
    ("windows-1251", "cp1251", CYRILLIC, 3),
    ("windows-1252", "cp1252", LATIN1, 3),
    ("windows-1253", "cp1253", ["el"], 1.5),
    ("windows-1254", "cp1254", ["tr"], 1.5),
    ("windows-1255", "cp1255", ["he"], 1.5),
    ("windows-1256", "cp1256", ["ar"], 1.5),
    ("windows-1257", "cp1257", BALTIC, 1.5),
    ("windows-1258", "cp1258", ["vi"], 1.5),
    ("windows-874", "cp874", ["th"], 1.5),
    ("iso-8859-1", "latin_1", LATIN1, 1.5),
    ("iso-8859-2", "iso8859_2", CENTRAL, 1.5),
    ("iso-8859-5", "iso8859_5", ["ru", "bg", "sr"], 1),
    ("iso-8859-6", "iso8859_6", ["ar"], 1),
    ("iso-8859-7", "iso8859_7", ["el"], 1),
    ("iso-8859-8", "iso8859_8", ["he"], 1),
    ("iso-8859-9", "iso8859_9", ["tr"], 1),
    ("iso-8859-13", "iso8859_13", BALTIC, 1),
    ("iso-8859-15", "iso8859_15", ["fr", "fi", "et", "de"], 1),
    ("koi8-r", "koi8_r", ["ru", "bg"], 1.5),
    ("koi8-u", "koi8_u", ["uk"], 1),
    ("cp866", "cp866", ["ru"], 1),
    ("ibm850", "cp850", ["de", "fr", "es"], 1),
    ("ibm852", "cp852", ["pl", "cs", "hu"], 1),
    ("IBM437", "cp437", ["de", "fr", "es", "sv"], 1),
    ("ibm737", "cp737", ["el"], 0.8),
    ("DOS-862", "cp862", ["he"], 0.8),
    ("ibm857", "cp857", ["tr"], 0.8),
    ("IBM037", "cp037", ["en", "de", "fr", "es"], 1.5),
    ("IBM500", "cp500", ["fr", "de"], 1),
    ("IBM01140", "cp1140", ["es", "en"], 0.8),
    ("IBM273", "cp273", ["de"], 0.8),
    ("cp875", "cp875", ["el"], 0.8),
    ("IBM1026", "cp1026", ["tr"], 0.8),
    ("macintosh", "mac_roman", ["fr", "de", "es"], 1),
    ("x-mac-cyrillic", "mac_cyrillic", ["ru"], 0.8),
    ("x-mac-ce", "mac_latin2", ["pl", "cs"], 0.8),
    ("x-mac-greek", "mac_greek", ["el"], 0.8),
    ("shift_jis", "cp932/shift_jis", ["ja"], 3),
    ("EUC-JP", "euc_jp", ["ja"], 2),
    ("gb2312", "gbk/gb18030", ["zh_CN"], 3),
    ("GB18030", "gb18030", ["zh_CN"], 1.5),
    ("big5", "cp950/big5", ["zh_TW"], 2.5),
    ("euc-kr", "euc_kr/cp949", ["ko"], 2),
    ("Johab", "johab", ["ko"], 0.8),
    ("iso-2022-jp", "iso2022_jp", ["ja"], 2),
    ("iso-2022-kr", "iso2022_kr", ["ko"], 1.5),
    ("x-cp50227", "iso2022_cn", ["zh_CN"], 1.5),
    ("hz-gb-2312", "hz", ["zh_CN"], 1.5),
]

# Encodings whose bytes for ASCII are ASCII: a planted string in one of them
# holds at least one other character, or it could not tell its encoding.
NOT_ASCII_COMPATIBLE = {"us-ascii", "utf-16le", "utf-16be", "IBM037", "IBM500",
                        "IBM01140", "IBM273", "cp875", "IBM1026"}
SHORT_SHARE = 0.08  # strings of 3 to 5 characters


def load_families():
    rules = []
    with open(os.path.join(HERE, "families.txt"), encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                pattern, family = line.rstrip("\n").split("\t")
                rules.append((pattern, family))
    return lambda name: next((fam for pat, fam in rules if fnmatch.fnmatchcase(name, pat)),
                             name)


# --- writing one character or string ------------------------------------------

def sjis_to_euc(b):
    """The EUC-JP bytes of a two-byte Shift_JIS code (JIS X 0208 rows 1-94)."""
    s1, s2 = b
    row = (s1 - (0x81 if s1 <= 0x9F else 0xC1)) * 2 + 1
    if s2 >= 0x9F:
        row += 1
        cell = s2 - 0x9E
    else:
        cell = s2 - 0x3F - (1 if s2 >= 0x80 else 0)
    return bytes([row + 0xA0, cell + 0xA0])


def two_byte(b):
    return len(b) == 2 and b[0] >= 0xA1 and b[1] >= 0xA1


class Writer:
    """Encodes text for one planted encoding and says which characters it can take."""

    def __init__(self, name, codecs_named):
        self.name = name
        self.codec, _, self.sibling = codecs_named.partition("/")
        self.cache = {}

    def char_ok(self, ch):
        ok = self.cache.get(ch)
        if ok is None:
            ok = self.cache[ch] = self._char_ok(ch)
        return ok

    def _char_ok(self, ch):
        if ord(ch) < 0x20 or ord(ch) == 0x7F or ord(ch) > 0xFFFF:
            return False
        if self.codec == "cp1258":
            return self._cp1258(ch) is not None
        if self.codec in ("iso2022_jp", "euc_jp"):
            return ch.isascii() or self._jis0208(ch)
        if self.codec == "iso2022_kr":
            return ch.isascii() or self._pair(ch, "euc_kr", "cp949")
        if self.codec in ("iso2022_cn", "hz"):
            return ch.isascii() or self._pair(ch, "gb2312", "gbk")
        try:
            b = ch.encode(self.codec)
            if b.decode(self.codec) != ch:
                return False
            if self.sibling and (ch.encode(self.sibling) != b or b.decode(self.sibling) != ch):
                return False
        except (UnicodeError, LookupError):
            return False
        if self.codec == "euc_kr" and len(b) > 2:  # jamo sequences of eight bytes
            return False
        return True

    @staticmethod
    def _pair(ch, codec, sibling):
        try:
            b = ch.encode(codec)
            return two_byte(b) and b.decode(codec) == ch and ch.encode(sibling) == b
        except UnicodeError:
            return False

    @staticmethod
    def _jis0208(ch):
        """A JIS X 0208 character that EUC-JP and Microsoft's Shift_JIS read alike."""
        try:
            e = ch.encode("euc_jp")
            s = ch.encode("cp932")
            return (two_byte(e) and e.decode("euc_jp") == ch and len(s) == 2
                    and s[0] < 0xF0 and sjis_to_euc(s) == e and s.decode("cp932") == ch)
        except UnicodeError:
            return False

    @staticmethod
    def _cp1258(ch):
        """Bytes for ch in windows-1258, decomposing where the page has only the base and the mark."""
        try:
            return ch.encode("cp1258")
        except UnicodeError:
            pass
        d = unicodedata.normalize("NFD", ch)
        for k in range(len(d), 0, -1):
            base = unicodedata.normalize("NFC", d[:k])
            if len(base) != 1:
                continue
            try:
                return base.encode("cp1258") + d[k:].encode("cp1258")
            except UnicodeError:
                continue
        return None

    def encode(self, text):
        """(bytes, text a correct decoder reads, head, tail)"""
        if self.codec == "cp1258":
            b = b"".join(self._cp1258(c) for c in text)
            return b, b.decode("cp1258"), 0, 0
        if self.codec == "iso2022_cn":
            b = self._iso2022_cn(text)
        else:
            b = text.encode(self.codec)
        head, tail = shift_bytes(self.codec, b, text)
        return b, text, head, tail

    @staticmethod
    def _iso2022_cn(text):
        out = bytearray()
        designated = shifted = False
        for ch in text:
            if ch.isascii():
                if shifted:
                    out += b"\x0f"
                    shifted = False
                out += ch.encode()
                continue
            if not designated:
                out += b"\x1b$)A"
                designated = True
            if not shifted:
                out += b"\x0e"
                shifted = True
            out += bytes(x & 0x7F for x in ch.encode("gb2312"))
        if shifted:
            out += b"\x0f"
        return bytes(out)


def shift_bytes(codec, b, text):
    """Bytes at the start and the end of b that only change the shift state."""
    head = tail = 0
    if codec.startswith("iso2022"):
        m = re.match(rb"(\x1b[\x20-\x2f]+[\x30-\x7e])*\x0e?", b)
        head = m.end()
        if b.endswith(b"\x1b(B"):
            tail = 3
        elif b.endswith(b"\x0f"):
            tail = 1
    elif codec == "hz":
        head = 2 if b.startswith(b"~{") else 0
        tail = 2 if b.endswith(b"~}") else 0
    elif codec == "utf_7":
        tail = 1 if b.endswith(b"-") and not text.endswith("-") else 0
    return head, tail


# --- choosing the strings ------------------------------------------------------

def load_texts(langs):
    texts = {}
    for lang in langs:
        with open(os.path.join(HERE, "text", lang + ".txt"), encoding="utf-8") as f:
            texts[lang] = [line.rstrip("\n") for line in f if line.strip()]
    return texts


def pieces_for(writer, lines):
    """The parts of the lines that the writer can take whole, cut at words where a line is cut."""
    out = []
    for line in lines:
        start = 0
        for i in range(len(line) + 1):
            if i < len(line) and writer.char_ok(line[i]):
                continue
            piece = line[start:i]
            if start > 0 and " " in piece:  # cut inside a word: drop the fragment
                piece = piece[piece.index(" ") + 1:]
            if i < len(line) and " " in piece:
                piece = piece[:piece.rindex(" ")]
            piece = piece.strip()
            if len(piece) >= 3:
                out.append(piece)
            start = i + 1
    return out


def cut(rng, line, short):
    """A window of the line: 3 to 5 characters if short, else 6 to 200, at word boundaries where it has spaces."""
    if short:
        lo, hi = 3, 5
        target = rng.randint(3, 5)
        words = [w for w in line.split() if lo <= len(w) <= hi] if " " in line else []
        if words:
            return rng.choice(words)
    else:
        lo, hi = 6, 200
        target = int(round(math.exp(rng.uniform(math.log(6), math.log(200)))))
    if len(line) <= target and len(line) >= lo:
        return line
    if " " in line and not short:
        starts = [0] + [m.end() for m in re.finditer(" ", line)]
        s = rng.choice(starts)
        end = s
        while True:
            nxt = line.find(" ", end + 1)
            nxt = len(line) if nxt < 0 else nxt
            if nxt - s > target and end > s:
                break
            end = nxt
            if end >= len(line):
                break
        window = line[s:end].strip()
        if lo <= len(window) <= hi:
            return window
    if len(line) < lo:
        return None
    n = min(target, len(line))
    s = rng.randint(0, len(line) - n)
    window = line[s:s + n].strip()
    return window if lo <= len(window) <= hi else None


class Planner:
    def __init__(self, rng, family_of):
        self.rng = rng
        self.family_of = family_of
        self.encodings = []
        langs = sorted({lang for e in ENCODINGS for lang in e[2]})
        texts = load_texts(langs)
        for name, codecs_named, enc_langs, weight in ENCODINGS:
            writer = Writer(name, codecs_named)
            pools = {}
            for lang in sorted(set(enc_langs)):
                pool = pieces_for(writer, texts[lang])
                if name not in NOT_ASCII_COMPATIBLE:
                    pool = [p for p in pool if not p.isascii()]
                if len(pool) < 20:
                    print("warning: %s in %s has only %d lines" % (lang, name, len(pool)),
                          file=sys.stderr)
                if pool:
                    pools[lang] = pool
            choices = [lang for lang in enc_langs if lang in pools]
            self.encodings.append((name, writer, pools, choices, weight))
        self.cumulative = []
        total = 0
        for e in self.encodings:
            total += e[4]
            self.cumulative.append(total)

    def pick_encoding(self):
        x = self.rng.uniform(0, self.cumulative[-1])
        return self.encodings[bisect.bisect_right(self.cumulative, x)]

    def string(self, encoding, lang):
        name, writer, pools, _, _ = encoding
        need_other = name not in NOT_ASCII_COMPATIBLE
        for _ in range(50):
            window = cut(self.rng, self.rng.choice(pools[lang]), self.rng.random() < SHORT_SHARE)
            if window is None or (need_other and window.isascii()):
                continue
            data, text, head, tail = writer.encode(window)
            return {"data": data, "text": text, "head": head, "tail": tail, "encoding": name,
                    "family": self.family_of(name), "codec": writer.codec, "lang": lang}
        return None


# --- background ---------------------------------------------------------------

CONTROL = bytes(b for b in range(1, 0x20) if b not in (0x09, 0x0A, 0x0D, 0x0E, 0x0F, 0x1B))
RUNS = [re.compile(rb"[\t\x20-\x7e]{4,}"),
        re.compile(rb"(?:[\t\x20-\x7e]\x00){4,}"),
        re.compile(rb"(?:\x00[\t\x20-\x7e]){4,}")]


def scrub(rng, data):
    """Breaks every run of four printable ASCII characters, as bytes or as UTF-16 units."""
    data = bytearray(data)
    changed = True
    while changed:
        changed = False
        for step, pattern in zip((1, 2, 2), RUNS):
            for m in pattern.finditer(data):
                changed = True
                first = m.start() + (1 if step == 2 and data[m.start()] == 0 else 0)
                for i in range(first + 3 * step, m.end(), 4 * step):
                    data[i] = rng.choice(CONTROL)
    return bytes(data)


def elf_files():
    files = []
    for top in ("/usr/bin", "/usr/lib"):
        for root, dirs, names in os.walk(top):
            dirs.sort()
            for n in sorted(names):
                p = os.path.join(root, n)
                if os.path.islink(p) or not os.path.isfile(p):
                    continue
                try:
                    if os.path.getsize(p) < 65536:
                        continue
                    with open(p, "rb") as f:
                        if f.read(4) == b"\x7fELF":
                            files.append(p)
                except OSError:
                    continue
    return files


class Background:
    def __init__(self, rng):
        self.rng = rng
        self.elves = elf_files()
        if not self.elves:
            print("warning: no ELF files found; machine code is replaced by random bytes",
                  file=sys.stderr)

    def chunk(self):
        rng = self.rng
        n = rng.randint(64, 8192)
        kind = rng.random()
        if kind < 0.45 and self.elves:
            path = rng.choice(self.elves)
            size = os.path.getsize(path)
            with open(path, "rb") as f:
                f.seek(rng.randint(0, max(0, size - n)))
                return f.read(n)
        if kind < 0.65:
            return rng.randbytes(n)
        if kind < 0.80:
            return bytes(rng.randint(16, 2048))
        return self.table(n)

    def table(self, n):
        rng = self.rng
        kind = rng.randrange(5)
        if kind == 0:  # small 32-bit numbers
            bits = rng.randint(4, 20)
            vals = [rng.getrandbits(bits) for _ in range(n // 4)]
            return struct.pack("<%dI" % len(vals), *vals)
        if kind == 1:  # rising 32-bit offsets
            v = rng.getrandbits(16)
            vals = []
            for _ in range(n // 4):
                v = (v + rng.randint(4, 256)) & 0xFFFFFFFF
                vals.append(v)
            return struct.pack("<%dI" % len(vals), *vals)
        if kind == 2:  # 16-bit numbers
            vals = [rng.getrandbits(12) for _ in range(n // 2)]
            return struct.pack("<%dH" % len(vals), *vals)
        if kind == 3:  # floats
            vals = [rng.uniform(-1000, 1000) for _ in range(n // 4)]
            return struct.pack("<%df" % len(vals), *vals)
        base = 0x00007F0000000000 | (rng.getrandbits(28) << 12)  # pointers
        vals = [base + rng.getrandbits(16) * 8 for _ in range(n // 8)]
        return struct.pack("<%dQ" % len(vals), *vals)


# --- the corpus ---------------------------------------------------------------

CLUSTER_SIZES = [1, 1, 1, 2, 2, 3, 4, 6, 8, 12]
# Bytes before a seam of two background stretches that a word across it can
# reach: four UTF-16 units.
JOIN_REACH = 16


def verify(data, answers):
    """Each answer reads back from its bytes, and no ASCII or UTF-16 word lies outside them."""
    starts = [s["offset"] for s in answers]
    for s in answers:
        piece = data[s["offset"]:s["offset"] + len(s["data"])]
        if piece != s["data"] or (s["codec"] != "iso2022_cn" and
                                  piece.decode(s["codec"]) != s["text"]):
            raise AssertionError("planted string at %d does not read back" % s["offset"])

    def planted(begin, end):
        i = bisect.bisect_right(starts, end - 1) - 1
        return i >= 0 and answers[i]["offset"] + len(answers[i]["data"]) > begin

    for pattern in RUNS:
        for m in pattern.finditer(data):
            begin, end = m.start(), m.end()
            if data[begin] == 0:
                begin += 1
            if data[end - 1] == 0:
                end -= 1
            if not planted(begin, end):
                raise AssertionError("background holds a word at %d" % m.start())


def build(size, seed, share, corpus_path, answers_path):
    rng = random.Random(seed)
    planner = Planner(rng, load_families())
    background = Background(rng)
    out = bytearray()
    answers = []
    planted = 0
    bg_from = None  # where the background the corpus ends with begins, if it does
    while len(out) < size:
        if planted >= share * max(len(out), 1):
            bg = b"".join(background.chunk() for _ in range(rng.randint(1, 3)))
            if bg_from is None:
                bg_from = len(out)
                out += scrub(rng, bg)
            else:
                # Scrubbed apart, two stretches of background can still make a
                # word where they meet: scrub across the seam.
                seam = max(bg_from, len(out) - JOIN_REACH)
                out[seam:] = scrub(rng, bytes(out[seam:]) + bg)
            continue
        bg_from = None
        encoding = planner.pick_encoding()
        lang = rng.choice(encoding[3])
        wide = encoding[0] in ("utf-16le", "utf-16be")
        cluster = []
        for _ in range(rng.choice(CLUSTER_SIZES)):
            s = planner.string(encoding, lang)
            if s:
                cluster.append(s)
        pos = len(out)
        need = sum(len(s["data"]) + 8 for s in cluster) + 8
        if pos + need > size:
            seam = pos if bg_from is None else max(bg_from, pos - JOIN_REACH)
            out[seam:] = scrub(rng, bytes(out[seam:]) + rng.randbytes(size - pos))
            break
        for s in cluster:
            out += b"\0" * (2 if wide else rng.choice((1, 1, 2, 4)))
            if wide and len(out) % 2:
                out += b"\0"
            s["offset"] = len(out)
            out += s["data"]
            planted += len(s["data"])
            answers.append(s)
        out += b"\0" * (2 if wide else 1)
    del out[size:]
    verify(bytes(out), answers)
    with open(corpus_path, "wb") as f:
        f.write(out)
    with open(answers_path, "w", encoding="utf-8") as f:
        for s in answers:
            record = {"offset": s["offset"], "length": len(s["data"]), "head": s["head"],
                      "tail": s["tail"], "encoding": s["encoding"], "family": s["family"],
                      "codec": s["codec"], "lang": s["lang"], "chars": len(s["text"]),
                      "text": s["text"]}
            f.write(json.dumps(record, ensure_ascii=False) + "\n")
    counts = {}
    for s in answers:
        counts[s["encoding"]] = counts.get(s["encoding"], 0) + 1
    print("%d bytes, %d planted strings in %d encodings, %.1f %% planted" %
          (len(out), len(answers), len(counts), 100.0 * planted / len(out)), file=sys.stderr)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("corpus")
    ap.add_argument("answers")
    ap.add_argument("--mib", type=float, default=16, help="corpus size in MiB (16)")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--share", type=float, default=0.30, help="planted share of the bytes")
    args = ap.parse_args()
    build(int(args.mib * 1048576), args.seed, args.share, args.corpus, args.answers)


if __name__ == "__main__":
    main()
