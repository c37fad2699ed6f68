#!/usr/bin/env python3
"""Extracts the text samples of the known-answer benchmark.

Writes bench/text/<lang>.txt (one sentence a line, NFC, UTF-8) and
bench/text/SOURCES.txt (which Debian package and version gave each file).
Sentences come from Debian's translated manual pages, rendered with groff;
languages without them get lines of words drawn from a hunspell word list.
The system's gettext catalogues are not used: they are kept for an
independent check.

Run once, after installing the packages it names:
    apt-get install groff-base $(bench/text/extract.py --packages)
    bench/text/extract.py
The same package versions give the same files.
"""
import argparse
import gzip
import os
import random
import re
import subprocess
import sys
import unicodedata

LINES_PER_LANGUAGE = 1000
MAX_LINES_PER_PAGE = 30

# language -> (package, man directory, main script)
MANPAGES = {
    "en": ("manpages", "", "LATIN"),
    "ja": ("manpages-ja", "ja", "JAPANESE"),
    "zh_CN": ("manpages-zh", "zh_CN", "HAN"),
    "zh_TW": ("manpages-zh", "zh_TW", "HAN"),
    "ru": ("manpages-ru", "ru", "CYRILLIC"),
    "uk": ("manpages-uk", "uk", "CYRILLIC"),
    "sr": ("manpages-sr", "sr", "CYRILLIC"),
    "el": ("manpages-el", "el", "GREEK"),
    "de": ("manpages-de", "de", "LATIN"),
    "fr": ("manpages-fr", "fr", "LATIN"),
    "es": ("manpages-es", "es", "LATIN"),
    "it": ("manpages-it", "it", "LATIN"),
    "pt_BR": ("manpages-pt-br", "pt_BR", "LATIN"),
    "nl": ("manpages-nl", "nl", "LATIN"),
    "sv": ("manpages-sv", "sv", "LATIN"),
    "da": ("manpages-da", "da", "LATIN"),
    "fi": ("manpages-fi", "fi", "LATIN"),
    "pl": ("manpages-pl", "pl", "LATIN"),
    "cs": ("manpages-cs", "cs", "LATIN"),
    "hu": ("manpages-hu", "hu", "LATIN"),
    "ro": ("manpages-ro", "ro", "LATIN"),
    "tr": ("manpages-tr", "tr", "LATIN"),
    "vi": ("manpages-vi", "vi", "LATIN"),
}

# language -> (package, .dic file, main script, words joined without spaces)
WORDLISTS = {
    "ko": ("hunspell-ko", "/usr/share/hunspell/ko.dic", "HANGUL", 1),
    "he": ("hunspell-he", "/usr/share/hunspell/he_IL.dic", "HEBREW", 1),
    "ar": ("hunspell-ar", "/usr/share/hunspell/ar.dic", "ARABIC", 1),
    "th": ("hunspell-th", "/usr/share/hunspell/th_TH.dic", "THAI", 3),
    "bg": ("hunspell-bg", "/usr/share/hunspell/bg_BG.dic", "CYRILLIC", 1),
    "lt": ("hunspell-lt", "/usr/share/hunspell/lt_LT.dic", "LATIN", 1),
    "lv": ("hunspell-lv", "/usr/share/hunspell/lv_LV.dic", "LATIN", 1),
    "et": ("myspell-et", "/usr/share/hunspell/et_EE.dic", "LATIN", 1),
}
# Greek has few translated pages: its word list fills the rest.
TOP_UP = {"el": ("hunspell-el", "/usr/share/hunspell/el_GR.dic", "GREEK", 1)}

SYMBOLS = set("/\\{}[]<>=_|$#@*%^~`")


def script_of(ch):
    name = unicodedata.name(ch, "")
    for script in ("CJK", "HIRAGANA", "KATAKANA", "CYRILLIC", "GREEK", "HEBREW",
                   "ARABIC", "THAI", "HANGUL", "LATIN"):
        if name.startswith(script):
            return script
    return ""


def in_script(ch, main):
    s = script_of(ch)
    if main == "JAPANESE":
        return s in ("CJK", "HIRAGANA", "KATAKANA")
    if main == "HAN":
        return s == "CJK"
    return s == main


def good_sentence(s, main):
    if not 6 <= len(s) <= 200:
        return False
    letters = 0
    native = 0
    symbols = 0
    for ch in s:
        cat = unicodedata.category(ch)
        if ord(ch) > 0xFFFF or cat in ("Cc", "Cf", "Co", "Cn", "Cs", "Zl", "Zp"):
            return False
        if ch in SYMBOLS:
            symbols += 1
        if cat[0] == "L":
            letters += 1
            native += in_script(ch, main)
    visible = len(s) - s.count(" ")
    if "://" in s or symbols > 2:
        return False
    return letters >= 0.6 * visible and native >= 0.5 * letters


def split_sentences(paragraph):
    parts = re.split(r"(?<=[.!?;:])\s+|(?<=[。！？；])", paragraph)
    out = []
    for part in parts:
        part = part.strip()
        while len(part) > 200:  # long sentence: cut at a comma or space before 200
            cut = max(part.rfind(c, 0, 200) for c in (", ", "，", "、", " "))
            if cut < 20:
                break
            out.append(part[:cut + 1].strip())
            part = part[cut + 1:].strip()
        out.append(part)
    return out


def render(path):
    with gzip.open(path, "rb") as f:
        source = f.read()
    if source.startswith(b".so "):
        return []
    env = dict(os.environ, LC_ALL="C.UTF-8")
    out = subprocess.run(
        ["groff", "-Kutf-8", "-Tutf8", "-man", "-t", "-rLL=3000n", "-rHY=0", "-P-cbou"],
        input=source, capture_output=True, env=env, timeout=60).stdout
    lines = out.decode("utf-8", "replace").splitlines()
    return [re.sub(r"\s+", " ", line).strip() for line in lines[1:-1]]


def package_version(package):
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package],
                          capture_output=True, text=True, check=True).stdout


def package_pages(package, mandir):
    files = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True,
                           check=True).stdout.split()
    prefix = "/usr/share/man/" + (mandir + "/" if mandir else "") + "man"
    return sorted(f for f in files if f.startswith(prefix) and f.endswith(".gz")
                  and os.path.isfile(f) and not os.path.islink(f))


def from_manpages(lang, package, mandir, main):
    rng = random.Random("pages " + lang)
    pages = package_pages(package, mandir)
    rng.shuffle(pages)
    seen = set()
    lines = []
    used = 0
    for page in pages:
        taken = 0
        for paragraph in render(page):
            for s in split_sentences(unicodedata.normalize("NFC", paragraph)):
                if s not in seen and good_sentence(s, main):
                    seen.add(s)
                    lines.append(s)
                    taken += 1
                if taken >= MAX_LINES_PER_PAGE:
                    break
            if taken >= MAX_LINES_PER_PAGE:
                break
        used += 1
        if len(lines) >= LINES_PER_LANGUAGE:
            break
    return lines[:LINES_PER_LANGUAGE], "%d pages" % used


def dic_encoding(dic):
    aff = dic[:-4] + ".aff"
    with open(aff, "rb") as f:
        for raw in f:
            m = re.match(rb"SET\s+(\S+)", raw)
            if m:
                return m.group(1).decode().replace("ISO8859", "iso8859")
    return "utf-8"


def from_wordlist(lang, dic, main, per_word, count):
    encoding = dic_encoding(dic)
    words = []
    with open(dic, "rb") as f:
        next(f)  # the word count
        for raw in f:
            word = raw.decode(encoding, "replace").split("/")[0].split()[0:1]
            if not word:
                continue
            w = unicodedata.normalize("NFC", word[0])
            if 2 <= len(w) <= 15 and all(unicodedata.category(c)[0] in "LM" for c in w) \
                    and in_script(w[0], main):
                words.append(w)
    rng = random.Random("words " + lang)
    lines = []
    while len(lines) < count:
        target = rng.randint(20, 200)
        line = ""
        while True:
            group = "".join(rng.choice(words) for _ in range(rng.randint(1, per_word)))
            if len(line) + 1 + len(group) > target:
                break
            line = (line + " " + group).strip()
        if good_sentence(line, main):
            lines.append(line)
    return lines, "%d words" % len(words)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("--packages", action="store_true", help="print the packages needed")
    ap.add_argument("--out", default=os.path.dirname(os.path.abspath(__file__)))
    args = ap.parse_args()
    if args.packages:
        names = {v[0] for v in MANPAGES.values()} | {v[0] for v in WORDLISTS.values()} \
            | {v[0] for v in TOP_UP.values()}
        print(" ".join(sorted(names)))
        return
    sources = []
    for lang, (package, mandir, main) in sorted(MANPAGES.items()):
        lines, what = from_manpages(lang, package, mandir, main)
        note = "%s %s (%s)" % (package, package_version(package), what)
        if lang in TOP_UP and len(lines) < LINES_PER_LANGUAGE:
            tpackage, dic, tmain, per_word = TOP_UP[lang]
            more, twhat = from_wordlist(lang, dic, tmain, per_word,
                                        LINES_PER_LANGUAGE - len(lines))
            lines += more
            note += " + %s %s (%s)" % (tpackage, package_version(tpackage), twhat)
        sources.append((lang, note, lines))
        print(lang, len(lines), note, file=sys.stderr)
    for lang, (package, dic, main, per_word) in sorted(WORDLISTS.items()):
        lines, what = from_wordlist(lang, dic, main, per_word, LINES_PER_LANGUAGE)
        sources.append((lang, "%s %s (%s)" % (package, package_version(package), what), lines))
        print(lang, len(lines), file=sys.stderr)
    with open(os.path.join(args.out, "SOURCES.txt"), "w", encoding="utf-8") as index:
        index.write("# language, lines, source (written by extract.py)\n")
        for lang, note, lines in sorted(sources):
            with open(os.path.join(args.out, lang + ".txt"), "w", encoding="utf-8") as f:
                f.write("".join(line + "\n" for line in lines))
            index.write("%s\t%d\t%s\n" % (lang, len(lines), note))


if __name__ == "__main__":
    main()
