#!/usr/bin/env python3
"""Writes the letter model the text judge weighs readings with: how often each
letter follows another in words of a language, from the localized names,
month and day names, units and the like of the Common Locale Data Repository
as Debian's `unicode-cldr-core` package installs it (common/main/LANG.xml),
and the names and keywords of its emoji (common/annotations/LANG.xml).

  unicode/letter_model.txt

  # comments
  language CODE SCRIPT EVENTS MEAN      one per language; MEAN: the mean log
                                        probability of its own letter pairs
  alphabet CODE CP...                   the letters of a language (its main exemplar
                                        characters, and a to z for the Latin script)
  writes ENCODING CODE...               the languages a one-byte code page (by its
                                        short name) writes: most of their letters
  fold UPPER LOWER                      lower case of a capital the models use
  compose LETTER MARK LETTER            a letter and a combining mark after it, as one
                                        (windows-1258 writes Vietnamese tones so)
  script SCRIPT                         the letters and pairs below are of its languages
  letter CP LOGP...                     log P(letter) per language of its script
  pair CP1 CP2 LOGP...                  log P(CP2 | CP1) per language of the script

Code points are hexadecimal; U+0020 stands for the edges of a word. Values
are natural logarithms with two decimals, one per language of the script in
the order of the language lines; an empty value (`-`) is a pair the language
never showed, which the reader scores as its letter alone, discounted. Only
pairs seen at least MIN_PAIR times in some language are written.

usage: letter_model.py [CLDR_DIR]   (default /usr/share/unicode/cldr)
"""
import collections
import math
import os
import re
import subprocess
import sys
import unicodedata
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "unicode", "letter_model.txt")

# The languages the code pages were made for, by script.
LANGUAGES = {
    "Latn": "af ca cs cy da de en es et eu fi fo fr ga gl hr hu id is it lt lv ms mt nl nb "
            "pl pt ro sk sl sq sv sw tr az vi bs",
    "Cyrl": "ru uk be bg mk sr kk ky mn",
    "Grek": "el",
    "Arab": "ar fa ur",
    "Hebr": "he yi",
    "Thai": "th",
    "Deva": "hi mr ne",
    "Beng": "bn as",
    "Gujr": "gu",
    "Guru": "pa",
    "Orya": "or",
    "Taml": "ta",
    "Telu": "te",
    "Knda": "kn",
    "Mlym": "ml",
}
# Norwegian Bokmål is filed under Norwegian.
FILES = {"nb": "no"}

# What the repository's values are made of: words, not patterns or symbols.
SKIP = re.compile(r"(?i)pattern|format|exemplarCharacters|ellipsis|symbols|delimiters|layout|"
                  r"identity|alias|contextTransform|listPattern|posix|metadata")
EDGE = 0x20
LAMBDA = 0.9     # weight of the pair against the letter alone
MIN_PAIR = 2
WRITES_SHARE = 0.6  # of a language's letters beyond ASCII that a code page writing it has
UNSEEN_LETTER = -9.0  # log P of a letter the language never showed, as the reader takes it
MIN_EVENTS = 20000  # fewer letter pairs than this say too little of a language


def package_version():
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", "unicode-cldr-core"],
                              capture_output=True, text=True, check=True).stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def texts(path):
    out = []

    def walk(e, skipping):
        skipping = skipping or bool(SKIP.search(e.tag))
        if not skipping and e.text and e.text.strip() and "{" not in e.text:
            out.append(e.text.strip())
        for c in e:
            walk(c, skipping)

    walk(ET.parse(path).getroot(), False)
    return out


def is_letter(ch):
    return unicodedata.category(ch)[0] in "LM"


# Turkish and Azerbaijani write the capital of i with a dot (U+0130), whose
# lower case is two characters in Unicode's mapping: i and a combining dot.
DOTTED_CAPITAL_I = "\u0130"


def lower(ch):
    if ch == DOTTED_CAPITAL_I:
        return "i"
    return ch.lower() if len(ch.lower()) == 1 else ch


def words(text):
    text = unicodedata.normalize("NFC", text)
    word = []
    for ch in text + " ":
        if is_letter(ch):
            word.append(lower(ch))
        elif word:
            yield word
            word = []


def alphabet(path, script):
    """The main exemplar characters of a locale file: single letters only."""
    root = ET.parse(path).getroot()
    letters = set()
    for e in root.iter("exemplarCharacters"):
        if e.get("type") is None and e.text:
            text = re.sub(r"\{[^}]*\}", " ", e.text.strip()[1:-1])
            text = re.sub(r"\\u([0-9A-Fa-f]{4})", lambda m: chr(int(m.group(1), 16)), text)
            for item in text.split():
                if len(item) == 3 and item[1] == "-":
                    letters.update(chr(c) for c in range(ord(item[0]), ord(item[2]) + 1))
                elif len(item) == 1:
                    letters.add(item)
    if script == "Latn":
        letters.update(chr(c) for c in range(ord("a"), ord("z") + 1))
    return sorted(ord(unicodedata.normalize("NFC", c)) for c in letters if is_letter(c))


def writable(c, cps):
    """Whether a page with the code points `cps` writes letter `c`: as it is,
    or as a letter of the page and combining marks after it (windows-1258
    writes Vietnamese tones so)."""
    if c in cps:
        return True
    nfd = unicodedata.normalize("NFD", chr(c))
    for k in range(len(nfd), 0, -1):
        base = unicodedata.normalize("NFC", nfd[:k])
        if len(base) == 1 and ord(base) in cps and all(ord(m) in cps for m in nfd[k:]):
            return True
    return False


def compositions():
    """(letter, combining mark) -> the precomposed letter, for the Latin,
    Greek and Cyrillic letters that decompose into a letter and marks."""
    pairs = {}
    for cp in list(range(0x00C0, 0x0250)) + list(range(0x0370, 0x0530)) + list(range(0x1E00, 0x2000)):
        ch = chr(cp)
        if not is_letter(ch):
            continue
        nfd = unicodedata.normalize("NFD", ch)
        for k in range(1, len(nfd)):
            head = unicodedata.normalize("NFC", nfd[:k])
            whole = unicodedata.normalize("NFC", nfd[:k + 1])
            if len(head) == 1 and len(whole) == 1:
                pairs[(ord(head), ord(nfd[k]))] = ord(whole)
    return pairs


def code_page_repertoires():
    """Short name -> code points, for the one-byte code pages whose tables the
    generator makes from a committed base mapping (single_byte_tables.cpp)."""
    tables = os.path.join(HERE, "..", "..")
    names = {}
    with open(os.path.join(tables, "records.def"), encoding="utf-8") as f:
        for m in re.finditer(r'VELMORAT_RECORD\(\s*\d+,\s*(\w+),\s*"([^"]*)"', f.read()):
            names[m.group(1)] = m.group(2)
    with open(os.path.join(HERE, "..", "single_byte_tables.cpp"), encoding="utf-8") as f:
        pages = re.findall(r'\.record = (\w+),[^}]*?\.base = "([\w.-]+)"', f.read())
    repertoires = {}
    for record, base in pages:
        cps = set()
        with open(os.path.join(HERE, "..", "mappings", base + ".txt"), encoding="ascii") as f:
            for line in f:
                if line.startswith("#") or not line.strip():
                    continue
                cps.add(int(line.split()[1], 16))
        repertoires[names[record]] = cps
    return repertoires


def count(items):
    letters = collections.Counter()
    pairs = collections.Counter()
    for t in items:
        for w in words(t):
            cps = [EDGE] + [ord(c) for c in w] + [EDGE]
            for c in cps[1:-1]:
                letters[c] += 1
            for a, b in zip(cps, cps[1:]):
                pairs[(a, b)] += 1
    return letters, pairs


def model_of(letters, pairs):
    """log P(letter) and log P(b | a), the pair mixed with the letter alone."""
    ends = sum(n for (a, b), n in pairs.items() if b == EDGE)
    n_all = sum(letters.values()) + ends
    p1 = {c: n / n_all for c, n in letters.items()}
    p1[EDGE] = ends / n_all
    starts = collections.Counter()
    for (a, b), n in pairs.items():
        starts[a] += n
    # Pairs seen once say little and would double the file: they fall back
    # on the letter alone, here as in the reader.
    lp = {(a, b): math.log(LAMBDA * n / starts[a] + (1 - LAMBDA) * p1[b])
          for (a, b), n in pairs.items() if n >= MIN_PAIR}
    return {c: math.log(p) for c, p in p1.items()}, lp


def mean_logp(model, pairs):
    """The mean log probability of the pairs as the reader scores them."""
    logp_letter, logp_pair = model
    total = 0.0
    for k, n in pairs.items():
        if k in logp_pair:
            v = logp_pair[k]
        else:
            v = math.log(1 - LAMBDA) + logp_letter.get(k[1], UNSEEN_LETTER)
        total += n * v
    return total / sum(pairs.values())


def main():
    cldr = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode/cldr"
    lines = [
        "# Letter model of the text judge: letter and letter-pair log probabilities per language",
        "# from unicode-cldr-core %s (common/main/*.xml), by tables/generator/import/letter_model.py"
        % package_version(),
    ]
    body = []
    alphabets = []
    core_of = {}  # the letters beyond ASCII of each alphabet
    folds = {}
    for script, codes in LANGUAGES.items():
        models = []
        for code in codes.split():
            items = texts(os.path.join(cldr, "common", "main", FILES.get(code, code) + ".xml"))
            # The names and keywords of emoji are words of everyday speech,
            # where the locale data's names of languages and places are not.
            notes = os.path.join(cldr, "common", "annotations", FILES.get(code, code) + ".xml")
            if os.path.exists(notes):
                items += texts(notes)
            halves = [count(items[0::2]), count(items[1::2])]
            letters, pairs = count(items)
            if sum(pairs.values()) < MIN_EVENTS:
                print("letter_model.py: %s left out, %d letter pairs" % (code, sum(pairs.values())),
                      file=sys.stderr)
                continue
            # The mean a text of the language scores: each half of the data
            # scored by a model of the other half, as new text is.
            mean = sum(mean_logp(model_of(*halves[1 - h]), halves[h][1]) for h in (0, 1)) / 2
            models.append((code, model_of(letters, pairs), mean, sum(pairs.values())))
            letters = alphabet(os.path.join(cldr, "common", "main", FILES.get(code, code) + ".xml"),
                               script)
            alphabets.append("alphabet %s %s" % (code, " ".join("%04X" % c for c in letters)))
            core_of[code] = {c for c in letters if c >= 0x80}
        logp_letter = [m[1][0] for m in models]
        logp_pair = [m[1][1] for m in models]
        for code, _, mean, events in models:
            lines.append("language %s %s %d %.3f" % (code, script, events, mean))
        body.append("script %s" % script)
        all_letters = sorted(set().union(*[set(d) for d in logp_letter]))
        for c in all_letters:
            vals = ["%.2f" % d[c] if c in d else "-" for d in logp_letter]
            body.append("letter %04X %s" % (c, " ".join(vals)))
            if c != EDGE:
                up = chr(c).upper()
                if len(up) == 1 and up != chr(c) and lower(up) == chr(c):
                    folds[ord(up)] = c
                if chr(c) == "i":
                    folds[ord(DOTTED_CAPITAL_I)] = c
        keys = set()
        for d in logp_pair:
            keys |= set(d)
        for k in sorted(keys):
            vals = ["%.2f" % d[k] if k in d else "-" for d in logp_pair]
            body.append("pair %04X %04X %s" % (k[0], k[1], " ".join(vals)))
    lines.extend(alphabets)
    for name, cps in sorted(code_page_repertoires().items()):
        # A page writes a language that has most of the letters it needs:
        # Latin-1 served Finnish and Estonian without š and ž.
        langs = [code for code, core in core_of.items()
                 if sum(writable(c, cps) for c in core) >= WRITES_SHARE * len(core)]
        lines.append(" ".join(["writes", name] + langs))
    for (letter, mark), composed in sorted(compositions().items()):
        lines.append("compose %04X %04X %04X" % (letter, mark, composed))
    for up in sorted(folds):
        lines.append("fold %04X %04X" % (up, folds[up]))
    with open(OUT, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines + body) + "\n")


if __name__ == "__main__":
    main()
