#!/usr/bin/env python3
"""Writes resources/lang/languages.txt: the languages the program knows.

One line per language, "code;name;N", in alphabetical order of the codes; N is the
1-based position of the language's flag in the flag list (resources/images/flags/<N-1>.png).
The first flags are the most used ones; the rest follow in the order of their codes.
"""
import os

LANGUAGES = """AF Afrikaans, AR Arabic, AZ Azerbaijani, BA Bashkir, BE Byelorussian, BG Bulgarian,
BN Bengali, BO Tibetan, CA Catalan, CS Czech, CY Welsh, DA Danish, DE German, EL Greek, EN English,
EO Esperanto, ES Spanish, ET Estonian, FA Persian, FI Finnish, FO Faeroese, FR French, FY Frisian,
GA Irish, GD Gaelic, GL Galician, GN Guarani, HA Hausa, HI Hindi, HR Croatian, HU Hungarian,
HY Armenian, IN Indonesian, IS Icelandic, IT Italian, IW Hebrew, JA Japanese, JW Javanese,
KA Georgian, KK Kazakh, KL Greenlandic, KM Cambodian, KO Korean, KU Kurdish, KY Kirghiz, LA Latin,
LN Lingala, LO Laothian, LT Lithuanian, LV Latvian, MG Malagasy, MI Maori, MK Macedonian,
ML Malayalam, MN Mongolian, MO Moldavian, MR Marathi, MS Malay, MT Maltese, MY Burmese, NA Nauru,
NE Nepali, NL Dutch, NO Norwegian, PL Polish, PS Pashto, PT Portuguese, QU Quechua, RN Kirundi,
RO Romanian, RU Russian, RW Kinyarwanda, SA Sanskrit, SD Sindhi, SG Sangro, SH Serbo-Croatian,
SI Singhalese, SK Slovak, SL Slovenian, SM Samoan, SN Shona, SO Somali, SQ Albanian, SR Serbian,
SS Siswati, ST Sesotho, SU Sudanese, SV Swedish, SW Swahili, TA Tamil, TG Tajik, TH Thai,
TI Tigrinya, TK Turkmen, TL Tagalog, TN Setswana, TO Tonga, TR Turkish, TS Tsonga, TT Tatar, TW Twi,
UK Ukrainian, UR Urdu, UZ Uzbek, VI Vietnamese, YO Yoruba, ZH Chinese, ZU Zulu"""

# The flags that open the list, in this order.
FIRST_FLAGS = ["DA", "DE", "CS", "EN", "ES", "FR", "IT", "NL", "AF", "PL", "PT", "RU", "SV",
               "FI", "HU"]


def languages():
    pairs = []
    for item in LANGUAGES.replace("\n", " ").split(","):
        code, name = item.strip().split(" ", 1)
        pairs.append((code, name))
    return sorted(pairs)


def flag_order():
    codes = [c for c, _ in languages()]
    return FIRST_FLAGS + [c for c in codes if c not in FIRST_FLAGS]


def main():
    order = flag_order()
    rows = [f"{code};{name};{order.index(code) + 1}" for code, name in languages()]
    assert len(rows) == 108 and len(set(order)) == 108
    out = os.path.join(os.path.dirname(__file__), "..", "lang", "languages.txt")
    with open(out, "w", newline="") as f:
        f.write("".join(r + "\r\n" for r in rows))


if __name__ == "__main__":
    main()
