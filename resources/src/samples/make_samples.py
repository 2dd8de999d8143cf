#!/usr/bin/env python3
"""Builds the sample glossaries the program carries.

Sources (this folder, UTF-8, tab-separated, "\\n" inside a cell starts a new line):
  everyday.tsv                            everyday expressions in EN, DE, ES, FR, HU and IT:
                                          one block per expression, blocks apart by an
                                          empty line, one line per language: code,
                                          expression, derived forms, comment, sentences.
                                          Gives a translated sample for every ordered pair
                                          of two of those languages (resource 42TN, T and N
                                          the places of target and native in LANGUAGES);
  en_core.tsv, de_core.tsv, es_core.tsv   one expression per line with its derived forms,
                                          sentences, comment, an explanation in the same
                                          language and translations;
  contrib_*.tsv                           contributed glossaries: expression, translation,
                                          comment, derived forms, sentences (the layout of
                                          "verbosaurian-data import-tsv").
Output: resources/samples/<resource>.vrx.z, each a zlib stream of a glossary exchange file.
Run: python3 resources/src/samples/make_samples.py
"""
import os
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "samples"))
STAMP = "20261201120000"

LANGUAGES = ["EN", "DE", "ES", "FR", "HU", "IT"]
EVERYDAY = "everyday.tsv"

# resource, source, language pair, author, columns: which source column gives each field.
# The "*" samples explain each expression in its own language; they are offered where no
# translated sample exists for a pair.
CORE = [
    (4000, "en_core.tsv", "EN|*", {"translation": 4}),
    (4002, "en_core.tsv", "EN|RU", {"translation": 6}),
    (4004, "de_core.tsv", "DE|*", {"translation": 4}),
    (4006, "es_core.tsv", "ES|*", {"translation": 4}),
]
# Samples an earlier build carried, now given by the everyday table.
RETIRED = [4001, 4003, 4005, 4007]
CONTRIBUTED = [
    (4103, "contrib_en_es_travel.tsv", "EN|ES", "Lucía Ferrer"),
    (4104, "contrib_en_es_idioms.tsv", "EN|ES", "Tomás Arriaga"),
    (4102, "contrib_en_hu_work.tsv", "EN|HU", "Zsófia Kertész"),
]


def unescape(cell):
    out, i = [], 0
    while i < len(cell):
        c = cell[i]
        if c == "\\" and i + 1 < len(cell):
            n = cell[i + 1]
            out.append({"n": "\n", "t": "\t", "\\": "\\"}.get(n, "\\" + n))
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def lines_field(text):
    lines = [l.strip() for l in text.replace("\r\n", "\n").replace("\r", "\n").split("\n")]
    return "".join(l + "\r\n" for l in lines if l)


def rows(name):
    with open(os.path.join(HERE, name), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            yield number, [unescape(c) for c in line.split("\t")]


def esc(text, attribute=False):
    text = text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    if attribute:
        text = text.replace('"', "&quot;")
    return text


def glossary_xml(pair, author, items):
    out = ['<?xml version="1.0" encoding="UTF-8"?>\n',
           '<verbosaurian_glossary version="1.0" langpair="%s" timestamp="%s" author="%s">'
           % (esc(pair, True), STAMP, esc(author, True))]
    for item in items:
        out.append("<item>")
        for field in ("expression", "translation", "derived", "comment", "sentences"):
            value = item[field]
            out.append("<%s/>" % field if not value else "<%s>%s</%s>" % (field, esc(value), field))
        out.append("</item>")
    out.append("</verbosaurian_glossary>")
    return "".join(out).encode("utf-8")


def check_unique(name, items):
    seen = set()
    for item in items:
        if item["expression"] in seen:
            sys.exit("%s: %s appears twice" % (name, item["expression"]))
        seen.add(item["expression"])


def write(resource, data):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "%d.vrx.z" % resource), "wb") as f:
        f.write(zlib.compress(data, 9))


def everyday_blocks():
    """The everyday table as a list of {language: (expression, derived, comment, sentences)}."""
    blocks, block, start = [], {}, 0
    with open(os.path.join(HERE, EVERYDAY), encoding="utf-8") as f:
        lines = list(enumerate(f, 1)) + [(0, "")]
    for number, line in lines:
        line = line.rstrip("\n")
        if line.startswith("#"):
            continue
        if not line.strip():
            if block:
                missing = [code for code in LANGUAGES if code not in block]
                if missing:
                    sys.exit("%s:%d: block lacks %s" % (EVERYDAY, start, ", ".join(missing)))
                blocks.append(block)
                block = {}
            continue
        cells = [unescape(c) for c in line.split("\t")]
        cells += [""] * (5 - len(cells))
        code = cells[0].strip().upper()
        if len(cells) != 5 or code not in LANGUAGES or code in block or not cells[1].strip():
            sys.exit("%s:%d: expected code, expression, derived, comment, sentences" % (EVERYDAY, number))
        if not block:
            start = number
        block[code] = tuple(c.strip() for c in cells[1:])
    return blocks


def everyday_resource(target, native):
    return 4200 + (LANGUAGES.index(target) + 1) * 10 + LANGUAGES.index(native) + 1


def main():
    blocks = everyday_blocks()
    for target in LANGUAGES:
        for native in LANGUAGES:
            if target == native:
                continue
            items = []
            for block in blocks:
                expression, derived, comment, sentences = block[target]
                items.append({
                    "expression": expression,
                    "translation": block[native][0],
                    "derived": lines_field(derived),
                    "comment": lines_field(comment),
                    "sentences": lines_field(sentences),
                })
            check_unique("%s (%s)" % (EVERYDAY, target), items)
            write(everyday_resource(target, native), glossary_xml("%s|%s" % (target, native), "Verbosaurian", items))
    for resource in RETIRED:
        path = os.path.join(OUT, "%d.vrx.z" % resource)
        if os.path.exists(path):
            os.remove(path)
    for resource, source, pair, columns in CORE:
        items = []
        for number, cells in rows(source):
            if len(cells) < 6:
                sys.exit("%s:%d: too few columns" % (source, number))
            items.append({
                "expression": cells[0].strip(),
                "derived": lines_field(cells[1]),
                "sentences": lines_field(cells[2]),
                "comment": lines_field(cells[3]),
                "translation": cells[columns["translation"]].strip(),
            })
        check_unique(source, items)
        write(resource, glossary_xml(pair, "Verbosaurian", items))
    for resource, source, pair, author in CONTRIBUTED:
        items = []
        for number, cells in rows(source):
            cells += [""] * (5 - len(cells))
            if len(cells) != 5:
                sys.exit("%s:%d: %d columns" % (source, number, len(cells)))
            items.append({
                "expression": cells[0].strip(),
                "translation": cells[1].strip(),
                "comment": lines_field(cells[2]),
                "derived": lines_field(cells[3]),
                "sentences": lines_field(cells[4]),
            })
        check_unique(source, items)
        write(resource, glossary_xml(pair, author, items))


if __name__ == "__main__":
    main()
