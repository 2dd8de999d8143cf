#!/usr/bin/env python3
"""Draws the scalable icons the desktop shows for the program and its four file types.

Writes packaging/icons/net.verbosaurian.Verbosaurian.svg (the same badge as the program's
PNG icons drawn by make_images.cpp) and one icon per file type, named after its MIME type
as icon themes look them up (application-x-verbosaurian-xml.svg, ...).
Run: python3 resources/src/icons/desktop_icons.py
"""
import math
import os

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', '..'))
OUT = os.path.join(TOP, 'packaging', 'icons')


def f(x):
    return ('%.2f' % x).rstrip('0').rstrip('.')


def badge(size, ident):
    """The green disc with the white V and the orange back plates, in a size x size box."""
    c = size / 2
    parts = []
    for i in range(5):
        angle = -150 + i * 30
        r0, r1, hw = size * 0.36, size * (0.50 if i == 2 else 0.46), size * 0.085
        fill = '#ff9c1a' if i == 2 else '#f2801a'
        parts.append(
            '<polygon transform="rotate(%s %s %s)" points="%s,%s %s,%s %s,%s" fill="%s" stroke="#783200" '
            'stroke-width="%s" stroke-linejoin="round"/>'
            % (angle, f(c), f(c), f(c - hw), f(c - r0), f(c), f(c - r1), f(c + hw), f(c - r0), fill,
               f(size * 0.02)))
    parts.append(
        '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s">'
        '<stop offset="0" stop-color="#7cd96a"/><stop offset="1" stop-color="#1e7a3c"/></radialGradient>'
        % (ident, f(c - size * 0.1), f(c - size * 0.12), f(size * 0.45)))
    parts.append('<circle cx="%s" cy="%s" r="%s" fill="url(#%s)" stroke="#0e4a22" stroke-width="%s"/>'
                 % (f(c), f(c), f(size * 0.37), ident, f(size * 0.03)))
    parts.append('<polyline points="%s,%s %s,%s %s,%s" fill="none" stroke="#ffffff" stroke-width="%s" '
                 'stroke-linecap="round" stroke-linejoin="round"/>'
                 % (f(c - size * 0.2), f(c - size * 0.17), f(c), f(c + size * 0.2), f(c + size * 0.2),
                    f(c - size * 0.17), f(size * 0.09)))
    parts.append('<circle cx="%s" cy="%s" r="%s" fill="#0e4a22"/>'
                 % (f(c + size * 0.17), f(c - size * 0.2), f(size * 0.035)))
    return '\n  '.join(parts)


def svg(title, body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            '  <title>%s</title>\n  %s\n</svg>\n' % (title, body))


def sheet(light, dark, glyph):
    """A page with a folded corner in the type's colours, its glyph, and a small badge."""
    return '\n  '.join([
        '<linearGradient id="page" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/></linearGradient>' % (light, dark),
        '<path d="M52,14 H164 L212,62 V236 Q212,244 204,244 H52 Q44,244 44,236 V22 Q44,14 52,14 Z" '
        'fill="url(#page)" stroke="#55606e" stroke-width="4" stroke-linejoin="round"/>',
        '<path d="M164,14 V54 Q164,62 172,62 H212 Z" fill="#ffffff" fill-opacity="0.7" stroke="#55606e" '
        'stroke-width="4" stroke-linejoin="round"/>',
        glyph,
        '<g transform="translate(140 160) scale(0.36)">\n  %s\n  </g>' % badge(256, 'disc'),
    ])


def rows(colour):
    out = []
    for i, y in enumerate((84, 112, 140, 168)):
        out.append('<rect x="64" y="%d" width="%d" height="12" rx="6" fill="%s"/>' % (y, 52 if i % 2 else 64, colour))
        out.append('<rect x="%d" y="%d" width="40" height="12" rx="6" fill="%s" fill-opacity="0.55"/>'
                   % (136 if i < 2 else 136, y, colour))
    return '\n  '.join(out)


ICONS = {
    'net.verbosaurian.Verbosaurian': ('Verbosaurian', badge(256, 'disc')),
    # a glossary: rows of expressions beside their translations
    'application-x-verbosaurian-xml': ('Verbosaurian glossary', sheet('#ffffff', '#dff3da', rows('#2d8a47'))),
    # a backup: a box of everything with an arrow that brings it back
    'application-x-verbosaurian-backup': ('Verbosaurian backup', sheet('#f4f8ff', '#d3e2f7', '\n  '.join([
        '<rect x="66" y="92" width="108" height="72" rx="8" fill="#3f6fb5" stroke="#274a7d" stroke-width="4"/>',
        '<rect x="58" y="74" width="124" height="26" rx="6" fill="#5b8ad0" stroke="#274a7d" stroke-width="4"/>',
        '<rect x="102" y="110" width="36" height="12" rx="6" fill="#ffffff"/>',
        '<path d="M120,40 a34,34 0 1,1 -30,18" fill="none" stroke="#274a7d" stroke-width="10" '
        'stroke-linecap="round" transform="translate(0 -4)"/>',
        '<polygon points="76,44 100,46 86,66" fill="#274a7d"/>',
    ]))),
    # a note: a yellow sheet with lines and a pencil
    'application-x-verbosaurian-note': ('Verbosaurian note', sheet('#fff9c9', '#f6e27a', '\n  '.join(
        ['<rect x="64" y="%d" width="%d" height="8" rx="4" fill="#a08a2a"/>' % (y, w)
         for y, w in ((84, 96), (108, 116), (132, 84), (156, 64))] + [
            '<g transform="rotate(-40 150 120)"><rect x="96" y="112" width="92" height="18" fill="#e5533c" '
            'stroke="#7a2a1e" stroke-width="3"/><polygon points="188,112 208,121 188,130" fill="#f3d2a2" '
            'stroke="#7a2a1e" stroke-width="3" stroke-linejoin="round"/></g>']))),
    # a workbook page: an open book with its text
    'application-x-verbosaurian-workbook': ('Verbosaurian workbook page', sheet('#fbf4ff', '#e6d4f4', '\n  '.join([
        '<path d="M60,88 Q92,74 124,88 V168 Q92,154 60,168 Z" fill="#ffffff" stroke="#6b3f8f" stroke-width="5" '
        'stroke-linejoin="round"/>',
        '<path d="M124,88 Q156,74 188,88 V168 Q156,154 124,168 Z" fill="#ffffff" stroke="#6b3f8f" '
        'stroke-width="5" stroke-linejoin="round"/>',
    ] + ['<path d="M%d,%d h40" stroke="#8e63b3" stroke-width="6" stroke-linecap="round"/>' % (x, y)
         for x in (72, 136) for y in (106, 122, 138)]))),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (title, body) in ICONS.items():
        with open(os.path.join(OUT, name + '.svg'), 'w', encoding='utf-8', newline='\n') as out:
            out.write(svg(title, body))


if __name__ == '__main__':
    main()
