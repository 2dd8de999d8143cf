#!/usr/bin/env python3
"""Builds the online dictionary definitions the program carries.

The sites are described in the tables below: each site has its search page per language
pair (or one page for a multilingual site with its language selectors) and the steps that
fill and send its search form. The script writes

  resources/src/dictionaries/dictionaries.xml   the readable document (checked in, reviewed)
  resources/dictionaries/dictionaries.xml.z     the same as one zlib stream (carried inside)

and refuses to write anything when the document breaks a rule the program relies on:
unique decimal ids, exactly one of langpair and langmatrix, known events, every
bylanglist resolvable through the dictionary's lang elements, every ordered pair and every
monolingual lookup of the ten main languages offered.

Run: python3 resources/src/dictionaries/make_dictionaries.py [--check]
  --check only validates the checked-in dictionaries.xml and that the .z file matches it.
"""
import os
import sys
import zlib
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
XML_OUT = os.path.join(HERE, "dictionaries.xml")
Z_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "dictionaries", "dictionaries.xml.z"))

MAIN = ["EN", "DE", "FR", "ES", "IT", "PT", "NL", "PL", "HU", "RU"]
EVENTS = {"fill", "click", "submit"}

# Steps: (tagname, attribute, attributevalue, event[, text[, bylanglist]]).
def search_box(attribute, value, tag="input"):
    """Fill the site's search field with the expression and send its form."""
    return [(tag, attribute, value, "fill"), (tag, attribute, value, "submit")]


# Names of the languages as some sites spell them in their addresses.
ENGLISH_NAMES = {"EN": "english", "DE": "german", "FR": "french", "ES": "spanish", "IT": "italian",
                 "PT": "portuguese", "NL": "dutch", "PL": "polish", "HU": "hungarian", "RU": "russian"}
GERMAN_NAMES = {"EN": "englisch", "FR": "franz%C3%B6sisch", "ES": "spanisch", "IT": "italienisch",
                "PT": "portugiesisch", "PL": "polnisch", "RU": "russisch"}
HUNGARIAN_NAMES = {"EN": "angol", "DE": "nemet", "FR": "francia", "ES": "spanyol", "IT": "olasz", "PL": "lengyel",
                   "NL": "holland", "RU": "orosz", "PT": "portugal"}

dictionaries = []  # (name, langpair or None, langmatrix or None, url, langs, actions)


def pair(name, a, b, url, actions):
    dictionaries.append((name, a + "|" + b, None, url, [], actions))


def matrix(name, codes, url, langs, actions):
    dictionaries.append((name, None, "|".join(codes), url, langs, actions))


# --- Monolingual dictionaries, one or more for each main language -------------------------
WIKTIONARY = {"EN": "Wiktionary", "DE": "Wiktionary (Deutsch)", "FR": "Wiktionnaire", "ES": "Wikcionario",
              "IT": "Wikizionario", "PT": "Wikcionário", "NL": "WikiWoordenboek", "PL": "Wikisłownik",
              "HU": "Wikiszótár", "RU": "Викисловарь"}
for code, title in WIKTIONARY.items():
    pair(title, code, code, "https://%s.wiktionary.org/wiki/Special:Search" % code.lower(),
         search_box("name", "search"))

pair("Cambridge Dictionary", "EN", "EN", "https://dictionary.cambridge.org/dictionary/english/",
     search_box("name", "q"))
pair("Oxford Learner's Dictionaries", "EN", "EN", "https://www.oxfordlearnersdictionaries.com/",
     search_box("name", "q"))
pair("Merriam-Webster", "EN", "EN", "https://www.merriam-webster.com/", search_box("name", "s"))
pair("Collins English Dictionary", "EN", "EN", "https://www.collinsdictionary.com/dictionary/english",
     search_box("name", "q"))
pair("Duden", "DE", "DE", "https://www.duden.de/", search_box("name", "search_api_fulltext"))
pair("DWDS", "DE", "DE", "https://www.dwds.de/", search_box("name", "q"))
pair("Larousse", "FR", "FR", "https://www.larousse.fr/dictionnaires/francais", search_box("name", "q"))
pair("Le Robert", "FR", "FR", "https://dictionnaire.lerobert.com/", search_box("name", "q"))
pair("CNRTL", "FR", "FR", "https://www.cnrtl.fr/definition/", search_box("name", "form"))
pair("Diccionario de la lengua española (RAE)", "ES", "ES", "https://dle.rae.es/", search_box("name", "w"))
pair("Treccani Vocabolario", "IT", "IT", "https://www.treccani.it/vocabolario/", search_box("name", "search"))
pair("Dizionario Hoepli", "IT", "IT", "https://dizionari.repubblica.it/italiano.html", search_box("name", "q"))
pair("Priberam", "PT", "PT", "https://dicionario.priberam.org/", search_box("name", "pal"))
pair("Michaelis", "PT", "PT", "https://michaelis.uol.com.br/", search_box("name", "palavra"))
pair("Woordenlijst", "NL", "NL", "https://woordenlijst.org/", search_box("name", "q"))
pair("Van Dale", "NL", "NL", "https://www.vandale.nl/", search_box("name", "q"))
pair("Słownik języka polskiego PWN", "PL", "PL", "https://sjp.pwn.pl/", search_box("name", "q"))
pair("Słownik SJP", "PL", "PL", "https://sjp.pl/", search_box("name", "q"))
pair("A magyar nyelv értelmező szótára", "HU", "HU", "https://www.arcanum.com/hu/online-kiadvanyok/Lexikonok-a-magyar-nyelv-ertelmezo-szotara-1BE8B/",
     search_box("name", "query"))
pair("Magyar Nemzeti Szótár", "HU", "HU", "https://mnsz.nytud.hu/", search_box("name", "q"))
pair("Грамота.ру", "RU", "RU", "https://gramota.ru/", search_box("name", "word"))
pair("Толковый словарь (Академик)", "RU", "RU", "https://dic.academic.ru/", search_box("name", "SWord"))

# --- Bilingual sites ------------------------------------------------------------------------
# LEO: German with seven languages, one page per pair serving both directions.
for code, slug in GERMAN_NAMES.items():
    url = "https://dict.leo.org/%s-deutsch/" % slug
    pair("LEO %s–Deutsch" % code, code, "DE", url, search_box("name", "search"))
    pair("LEO Deutsch–%s" % code, "DE", code, url, search_box("name", "search"))

# dict.cc: German and English with many languages; the pair is the site's sub-domain.
for a, b in [("DE", "EN"), ("DE", "FR"), ("DE", "ES"), ("DE", "IT"), ("DE", "PT"), ("DE", "NL"), ("DE", "PL"),
             ("DE", "HU"), ("DE", "RU"), ("EN", "FR"), ("EN", "ES"), ("EN", "IT"), ("EN", "PT"), ("EN", "NL"),
             ("EN", "PL"), ("EN", "HU"), ("EN", "RU")]:
    url = "https://www.dict.cc/" if (a, b) == ("DE", "EN") else "https://%s%s.dict.cc/" % (a.lower(), b.lower())
    pair("dict.cc %s–%s" % (a, b), a, b, url, search_box("name", "s"))
    pair("dict.cc %s–%s" % (b, a), b, a, url, search_box("name", "s"))

# WordReference: the page of a pair has the search box "si".
for a, b in [("EN", "ES"), ("ES", "EN"), ("EN", "FR"), ("FR", "EN"), ("EN", "IT"), ("IT", "EN"), ("EN", "DE"),
             ("DE", "EN"), ("EN", "PT"), ("PT", "EN"), ("EN", "PL"), ("PL", "EN"), ("EN", "RU"), ("RU", "EN"),
             ("ES", "FR"), ("FR", "ES"), ("ES", "PT"), ("PT", "ES"), ("ES", "IT"), ("IT", "ES"), ("ES", "DE"),
             ("DE", "ES"), ("EN", "NL"), ("NL", "EN")]:
    pair("WordReference %s–%s" % (a, b), a, b,
         "https://www.wordreference.com/%s%s/" % (a.lower(), b.lower()), search_box("id", "si"))

# Linguee: English with the other main languages, both directions on one page.
for code in ["DE", "FR", "ES", "IT", "PT", "NL", "PL", "HU", "RU"]:
    url = "https://www.linguee.com/english-%s/" % ENGLISH_NAMES[code]
    pair("Linguee EN–%s" % code, "EN", code, url, search_box("name", "query"))
    pair("Linguee %s–EN" % code, code, "EN", url, search_box("name", "query"))

# PONS: German with the other main languages.
for code in ["EN", "FR", "ES", "IT", "PT", "NL", "PL", "RU"]:
    url = "https://en.pons.com/translate/german-%s" % ENGLISH_NAMES[code]
    pair("PONS DE–%s" % code, "DE", code, url, search_box("name", "q"))
    pair("PONS %s–DE" % code, code, "DE", url, search_box("name", "q"))

# Reverso Context: translations in context, English with the others.
for code in ["DE", "FR", "ES", "IT", "PT", "NL", "PL", "RU"]:
    pair("Reverso Context EN–%s" % code, "EN", code,
         "https://context.reverso.net/translation/english-%s/" % ENGLISH_NAMES[code], search_box("id", "entry"))
    pair("Reverso Context %s–EN" % code, code, "EN",
         "https://context.reverso.net/translation/%s-english/" % ENGLISH_NAMES[code], search_box("id", "entry"))

# DictZone: Hungarian dictionaries.
for code, slug in HUNGARIAN_NAMES.items():
    pair("DictZone HU–%s" % code, "HU", code, "https://dictzone.com/magyar-%s-szotar" % slug, search_box("name", "q"))
    pair("DictZone %s–HU" % code, code, "HU", "https://dictzone.com/%s-magyar-szotar" % slug, search_box("name", "q"))

# Polish and Russian favourites.
pair("Diki EN–PL", "EN", "PL", "https://www.diki.pl/", search_box("name", "q"))
pair("Diki PL–EN", "PL", "EN", "https://www.diki.pl/", search_box("name", "q"))
pair("Мультитран EN–RU", "EN", "RU", "https://www.multitran.com/m.exe?l1=1&l2=2", search_box("name", "s"))
pair("Мультитран RU–EN", "RU", "EN", "https://www.multitran.com/m.exe?l1=2&l2=1", search_box("name", "s"))
pair("Мультитран DE–RU", "DE", "RU", "https://www.multitran.com/m.exe?l1=3&l2=2", search_box("name", "s"))
pair("Мультитран RU–DE", "RU", "DE", "https://www.multitran.com/m.exe?l1=2&l2=3", search_box("name", "s"))

# --- Multilingual sites: one search form with selectors for both languages --------------------
SZTAKI = {"HU": "hun", "EN": "eng", "DE": "ger", "FR": "fra", "IT": "ita", "PL": "pol", "NL": "dut"}
matrix("SZTAKI Szótár", list(SZTAKI), "https://szotar.sztaki.hu/", list(SZTAKI.items()), [
    ("input", "name", "searchWord", "fill"),
    ("select", "name", "fromlang", "fill", "", "fromLang"),
    ("select", "name", "tolang", "fill", "", "toLang"),
    ("input", "name", "searchWord", "submit"),
])
GLOSBE = {code: code.lower() for code in MAIN}
matrix("Glosbe", MAIN, "https://glosbe.com/", list(GLOSBE.items()), [
    ("select", "name", "from", "fill", "", "fromLang"),
    ("select", "name", "to", "fill", "", "toLang"),
    ("input", "name", "q", "fill"),
    ("input", "name", "q", "submit"),
])


def render():
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<verbosaurian_dictionary version="1.0">']
    for n, (name, langpair, langmatrix, url, langs, actions) in enumerate(dictionaries, start=1):
        which = 'langpair="%s"' % langpair if langpair else 'langmatrix="%s"' % langmatrix
        out.append('  <dictionary id="%d" name=%s version="1.0" enabled="true" %s>' % (n, quoteattr(name), which))
        out.append("    <url>%s</url>" % escape(url))
        for iso, value in langs:
            out.append('    <lang ISO="%s">%s</lang>' % (iso, escape(value)))
        for a in actions:
            tag, attr, value, event = a[:4]
            text = a[4] if len(a) > 4 else ""
            bylang = ' bylanglist="%s"' % a[5] if len(a) > 5 and a[5] else ""
            out.append('    <action tagname="%s" attribute="%s" attributevalue=%s event="%s"%s>%s</action>'
                       % (tag, attr, quoteattr(value), event, bylang, escape(text)))
        out.append("  </dictionary>")
    out.append("</verbosaurian_dictionary>")
    return ("\n".join(out) + "\n").encode("utf-8")


def validate(data):
    """The rules the program's reader enforces, and the coverage the program promises."""
    errors = []
    root = ET.fromstring(data)
    if root.tag != "verbosaurian_dictionary":
        errors.append("root element is %s" % root.tag)
    ids = set()
    offered = set()
    count = 0
    for d in root:
        count += 1
        ident = d.get("id", "")
        if not ident.isdigit():
            errors.append("dictionary %r has no decimal id" % d.get("name"))
        elif ident in ids:
            errors.append("id %s used twice" % ident)
        ids.add(ident)
        has_pair, has_matrix = d.get("langpair") is not None, d.get("langmatrix") is not None
        if has_pair == has_matrix:
            errors.append("dictionary %s needs exactly one of langpair and langmatrix" % ident)
            continue
        codes = (d.get("langpair") or d.get("langmatrix")).split("|")
        if not (d.findtext("url") or "").strip():
            errors.append("dictionary %s has no url" % ident)
        lang_codes = {l.get("ISO", "").lower() for l in d.findall("lang")}
        for a in d.findall("action"):
            if a.get("event", "").lower() not in EVENTS:
                errors.append("dictionary %s: unknown event %r" % (ident, a.get("event")))
            by = a.get("bylanglist")
            if by is not None:
                if by not in ("fromLang", "toLang"):
                    errors.append("dictionary %s: unknown bylanglist %r" % (ident, by))
                missing = [c for c in codes if c.lower() not in lang_codes]
                if missing:
                    errors.append("dictionary %s: no lang for %s" % (ident, ",".join(missing)))
        if has_pair:
            offered.add((codes[0], codes[1]))
            if codes[0] == codes[1]:
                offered.update((codes[0], other) for other in MAIN)
        else:
            offered.update((a, b) for a in codes for b in codes if a != b)
    for a in MAIN:
        for b in MAIN:
            if (a, b) not in offered:
                errors.append("nothing is offered for %s -> %s" % (a, b))
        if (a, a) not in offered:
            errors.append("no monolingual dictionary of %s" % a)
    if count < 80:
        errors.append("only %d dictionaries" % count)
    return errors, count


def main():
    check = "--check" in sys.argv[1:]
    if check:
        with open(XML_OUT, "rb") as f:
            data = f.read()
    else:
        data = render()
    errors, count = validate(data)
    if errors:
        for e in errors:
            print("dictionaries.xml: " + e, file=sys.stderr)
        return 1
    if check:
        with open(Z_OUT, "rb") as f:
            if zlib.decompress(f.read()) != data:
                print("dictionaries.xml.z does not match dictionaries.xml; run the script", file=sys.stderr)
                return 1
        print("%d dictionaries, all rules hold" % count)
        return 0
    with open(XML_OUT, "wb") as f:
        f.write(data)
    with open(Z_OUT, "wb") as f:
        f.write(zlib.compress(data, 9))
    print("%d dictionaries written" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
