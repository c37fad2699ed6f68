#!/usr/bin/python3
"""Scores velmorat on real files against the strings their parsers find: a
benchmark of real structure beside the planted corpus.

usage: bench/real_structure.py VELMORAT [OPTION...] -- FILE...

For a PE file (pefile): the texts of its string tables, menus (accelerators
and their tabs included), dialogs and version strings, and the names of its
imports and exports. For an ELF file (pyelftools): the names of .dynstr and
the NUL-ended items of .rodata that are all printable ASCII. Each string of
at least MIN_CHARS characters counts; it is found exactly when a report's
text is the string, found within when a report holds it. Prints one row a
file and a row for all.

The texts of the technical-string model are taken from other files
(tables/generator/import/technical_model.py holds these out).
"""
import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tables",
                                "generator", "import"))
import technical_model as tm  # noqa: E402  (its parsers)

MIN_CHARS = 6


def truth_of(path):
    strings = []
    with open(path, "rb") as f:
        magic = f.read(4)
    if magic == b"\x7fELF":
        tm.elf_strings(path, strings, [])
        kind = "elf"
    elif magic[:2] == b"MZ":
        tm.pe_strings(path, strings, [])
        kind = "pe"
    else:
        return None, []
    return kind, sorted(set(s for s in strings if len(s) >= MIN_CHARS))


def reports_of(command, path):
    out = subprocess.run(command + [path], stdout=subprocess.PIPE, check=False).stdout
    texts = []
    for line in out.decode("utf-8", "replace").splitlines():
        try:
            texts.append(json.loads(line)["text"])
        except (ValueError, KeyError):
            continue
    return texts


def main():
    if "--" not in sys.argv:
        sys.exit(__doc__)
    cut = sys.argv.index("--")
    command, files = sys.argv[1:cut], sys.argv[cut + 1:]
    print("| file | kind | strings | exactly | within |")
    print("|---|---|---|---|---|")
    total = exact_all = within_all = 0
    for path in files:
        kind, truth = truth_of(path)
        if not truth:
            continue
        texts = reports_of(command, path)
        exact = set(texts)
        joined = "\n".join(texts)
        n_exact = sum(1 for s in truth if s in exact)
        n_within = sum(1 for s in truth if s in joined)
        total += len(truth)
        exact_all += n_exact
        within_all += n_within
        print("| %s | %s | %d | %.1f %% | %.1f %% |" %
              (os.path.basename(path), kind, len(truth), 100 * n_exact / len(truth),
               100 * n_within / len(truth)))
    if total:
        print("| all | | %d | %.1f %% | %.1f %% |" %
              (total, 100 * exact_all / total, 100 * within_all / total))


if __name__ == "__main__":
    main()
