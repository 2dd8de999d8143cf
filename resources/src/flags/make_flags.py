#!/usr/bin/env python3
"""Draws the flag pictures: resources/images/flags/<flagIndex>.png, 20 x 14 pixels, RGBA.

Each flag is a short list of shapes (stripes, rectangles, discs, stars, polygons) in a
coordinate space where the picture spans 0..1 both ways; circles and stars are sized in
units of the picture's height. Pixels are 4 x 4 supersampled and the rectangular flags get
a faint dark outline so that white flags stay visible on white. The flag order comes from
resources/src/languages.py. Needs only Python 3.
"""
import math
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), ".."))
import languages  # noqa: E402

W, H = 20, 14
SS = 4

RED, WHITE, BLUE, GREEN = "#d52b1e", "#ffffff", "#0039a6", "#009a44"
YELLOW, BLACK, NAVY, SKY = "#fcd116", "#000000", "#012169", "#5eb6e4"
ORANGE, MAROON, GOLD = "#ff9933", "#8d153a", "#ffc72c"


def rgba(c):
    c = c.lstrip("#")
    a = int(c[6:8], 16) if len(c) == 8 else 255
    return (int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16), a)


# ---- shapes: each is (test(x, y) -> bool, colour) in pixel coordinates --------------------

def fill(c):
    return [(lambda x, y: True, c)]


def rect(u0, v0, u1, v1, c):
    return [(lambda x, y: u0 * W <= x < u1 * W and v0 * H <= y < v1 * H, c)]


def hstripes(colours, weights=None):
    weights = weights or [1] * len(colours)
    total, at, out = sum(weights), 0.0, []
    for c, w in zip(colours, weights):
        out += rect(0, at / total, 1, (at + w) / total, c)
        at += w
    return out


def vstripes(colours, weights=None):
    weights = weights or [1] * len(colours)
    total, at, out = sum(weights), 0.0, []
    for c, w in zip(colours, weights):
        out += rect(at / total, 0, (at + w) / total, 1, c)
        at += w
    return out


def disc(u, v, r, c):
    cx, cy, rr = u * W, v * H, r * H
    return [(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= rr * rr, c)]


def ring(u, v, r0, r1, c):
    cx, cy = u * W, v * H
    return [(lambda x, y: (r1 * H) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= (r0 * H) ** 2, c)]


def half_disc(u, v, r, c, side):
    cx, cy, rr = u * W, v * H, r * H
    keep = {"top": lambda x, y: y < cy, "bottom": lambda x, y: y >= cy,
            "left": lambda x, y: x < cx, "right": lambda x, y: x >= cx}[side]
    return [(lambda x, y: keep(x, y) and (x - cx) ** 2 + (y - cy) ** 2 <= rr * rr, c)]


def inside(px, py, pts):
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def poly(points, c):
    pts = [(u * W, v * H) for u, v in points]
    return [(lambda x, y: inside(x, y, pts), c)]


def star(u, v, r, c, points=5, turn=0.0, inner=0.382):
    cx, cy, rr = u * W, v * H, r * H
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2 + turn
        k = rr if i % 2 == 0 else rr * inner
        pts.append((cx + k * math.cos(a), cy + k * math.sin(a)))
    return [(lambda x, y: inside(x, y, pts), c)]


def band(u0, v0, u1, v1, width, c, ends=False):
    """A straight band of the given width (in picture heights) through two points; with
    ends it stops at them."""
    x0, y0, x1, y1 = u0 * W, v0 * H, u1 * W, v1 * H
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    half = width * H / 2

    def test(x, y):
        if ends:
            t = ((x - x0) * dx + (y - y0) * dy) / (length * length)
            if t < 0 or t > 1:
                return False
        return abs((x - x0) * dy - (y - y0) * dx) / length <= half
    return [(test, c)]


def nordic(field, cross, inner=None, at=0.36, width=0.2):
    """A Scandinavian cross: its upright sits towards the hoist."""
    out = fill(field)
    w = width
    out += rect(at - w * H / W / 2, 0, at + w * H / W / 2, 1, cross)
    out += rect(0, 0.5 - w / 2, 1, 0.5 + w / 2, cross)
    if inner:
        w2 = w / 2
        out += rect(at - w2 * H / W / 2, 0, at + w2 * H / W / 2, 1, inner)
        out += rect(0, 0.5 - w2 / 2, 1, 0.5 + w2 / 2, inner)
    return out


def crescent(u, v, r, c, bg, shift=0.25):
    return disc(u, v, r, c) + disc(u + shift * r * H / W, v, r * 0.8, bg)


def union_jack():
    out = fill(NAVY)
    out += band(0, 0, 1, 1, 0.2, WHITE) + band(0, 1, 1, 0, 0.2, WHITE)
    out += band(0, 0, 1, 1, 0.07, RED) + band(0, 1, 1, 0, 0.07, RED)
    out += rect(0.5 - 0.3 * H / W / 2 * 1.0, 0, 0.5 + 0.3 * H / W / 2, 1, WHITE)
    out += rect(0, 0.35, 1, 0.65, WHITE)
    out += rect(0.5 - 0.18 * H / W / 2, 0, 0.5 + 0.18 * H / W / 2, 1, RED)
    out += rect(0, 0.41, 1, 0.59, RED)
    return out


def south_africa():
    out = hstripes([RED, BLUE])
    out += poly([(0, 0), (0.45, 0.5), (0, 1)], WHITE)
    out += rect(0.3, 0.33, 1, 0.67, WHITE)
    out += poly([(0, 0.06), (0.38, 0.42), (1, 0.42), (1, 0.58), (0.38, 0.58), (0, 0.94)], GREEN)
    out += poly([(0, 0.2), (0.3, 0.5), (0, 0.8)], YELLOW)
    out += poly([(0, 0.28), (0.23, 0.5), (0, 0.72)], BLACK)
    return out


def india():
    return hstripes([ORANGE, WHITE, "#138808"]) + ring(0.5, 0.5, 0.15, 0.09, NAVY) + disc(0.5, 0.5, 0.04, NAVY)


def nigeria():
    return vstripes(["#008751", WHITE, "#008751"])


def pakistan():
    dark = "#01411c"
    return (fill(dark) + rect(0, 0, 0.25, 1, WHITE)
            + crescent(0.62, 0.5, 0.3, WHITE, dark, 0.35) + star(0.7, 0.42, 0.1, WHITE))


def indonesia():
    return hstripes([RED, WHITE])


def neutral(code):
    """A plain tile for a language with no flag of its own: two-tone with a light disc."""
    hue = (sum(ord(ch) for ch in code) * 37) % 360
    return (fill(hsl(hue, 0.35, 0.55)) + rect(0, 0.5, 1, 1, hsl(hue, 0.35, 0.45))
            + disc(0.5, 0.5, 0.28, hsl(hue, 0.4, 0.85)))


def hsl(h, s, l):
    import colorsys
    r, g, b = colorsys.hls_to_rgb(h / 360, l, s)
    return "#%02x%02x%02x" % (int(r * 255), int(g * 255), int(b * 255))


def wiphala():
    colours = ["#ff0000", "#ff8c00", "#ffff00", "#ffffff", "#00a000", "#0070ff", "#7a00a0"]
    out = []
    for i in range(7):
        for j in range(7):
            out += rect(i / 7, j / 7, (i + 1) / 7, (j + 1) / 7, colours[(i - j + 3) % 7])
    return out


FLAGS = {
    "AF": south_africa(),
    "AR": fill("#006c35") + rect(0.2, 0.62, 0.8, 0.68, WHITE) + rect(0.25, 0.3, 0.75, 0.45, WHITE),
    "AZ": hstripes(["#00b5e2", "#ef3340", "#509e2f"]) + crescent(0.47, 0.5, 0.16, WHITE, "#ef3340", 0.3)
    + star(0.58, 0.5, 0.07, WHITE, 8),
    "BA": hstripes(["#0066b3", WHITE, "#00853f"]) + disc(0.5, 0.5, 0.14, YELLOW),
    "BE": hstripes(["#c8313e", "#4aa657"], [2, 1]) + rect(0, 0, 0.16, 1, WHITE)
    + rect(0.05, 0, 0.11, 1, "#c8313e"),
    "BG": hstripes([WHITE, "#00966e", "#d62612"]),
    "BN": fill("#006a4e") + disc(0.45, 0.5, 0.3, "#f42a41"),
    "BO": fill("#1c3f94") + poly([(0.5, 0.6), (0.1, 0), (0.35, 0)], RED) + poly([(0.5, 0.6), (0.65, 0), (0.9, 0)], RED)
    + poly([(0.5, 0.6), (1, 0.25), (1, 0.55)], RED) + poly([(0.5, 0.6), (0, 0.3), (0, 0.6)], RED)
    + poly([(0, 1), (0.5, 0.55), (1, 1)], WHITE) + disc(0.5, 0.5, 0.15, YELLOW),
    "CA": hstripes([YELLOW, RED] * 4 + [YELLOW]),
    "CS": hstripes([WHITE, "#d7141a"]) + poly([(0, 0), (0.5, 0.5), (0, 1)], "#11457e"),
    "CY": hstripes([WHITE, "#00b140"]) + poly([(0.25, 0.55), (0.4, 0.3), (0.6, 0.35), (0.72, 0.2), (0.75, 0.45),
                                               (0.62, 0.7), (0.4, 0.72), (0.3, 0.8)], "#d30731"),
    "DA": nordic("#c8102e", WHITE),
    "DE": hstripes([BLACK, "#dd0000", "#ffce00"]),
    "EL": hstripes(["#0d5eaf", WHITE] * 4 + ["#0d5eaf"]) + rect(0, 0, 0.4, 5 / 9, "#0d5eaf")
    + rect(0.16, 0, 0.24, 5 / 9, WHITE) + rect(0, 2 / 9, 0.4, 3 / 9, WHITE),
    "EN": union_jack(),
    "EO": fill("#009900") + rect(0, 0, 0.36, 0.5, WHITE) + star(0.18, 0.25, 0.2, "#009900"),
    "ES": hstripes(["#aa151b", "#f1bf00", "#aa151b"], [1, 2, 1]) + rect(0.25, 0.38, 0.33, 0.62, "#aa151b"),
    "ET": hstripes(["#0072ce", BLACK, WHITE]),
    "FA": hstripes(["#239f40", WHITE, "#da0000"]) + disc(0.5, 0.5, 0.1, "#da0000"),
    "FI": nordic(WHITE, "#002f6c"),
    "FO": nordic(WHITE, "#0065bd", "#ef303e", width=0.26),
    "FR": vstripes(["#0055a4", WHITE, "#ef4135"]),
    "FY": fill(WHITE) + band(0, 0.1, 1, 0.75, 0.14, "#0f47af") + band(0, 0.45, 1, 1.1, 0.14, "#0f47af")
    + band(0, -0.25, 1, 0.4, 0.14, "#0f47af") + disc(0.25, 0.45, 0.06, RED) + disc(0.6, 0.6, 0.06, RED),
    "GA": vstripes(["#169b62", WHITE, "#ff883e"]),
    "GD": fill("#005eb8") + band(0, 0, 1, 1, 0.2, WHITE) + band(0, 1, 1, 0, 0.2, WHITE),
    "GL": fill(WHITE) + band(0, 0, 1, 1, 0.3, "#0099cc"),
    "GN": hstripes(["#d52b1e", WHITE, "#0038a8"]) + ring(0.5, 0.5, 0.12, 0.07, "#009a44"),
    "HA": nigeria(),
    "HI": india(),
    "HR": hstripes(["#ff0000", WHITE, "#171796"]) + rect(0.4, 0.3, 0.6, 0.68, WHITE)
    + rect(0.4, 0.3, 0.47, 0.42, RED) + rect(0.53, 0.3, 0.6, 0.42, RED) + rect(0.47, 0.42, 0.53, 0.55, RED)
    + rect(0.4, 0.55, 0.47, 0.68, RED) + rect(0.53, 0.55, 0.6, 0.68, RED),
    "HU": hstripes(["#ce2939", WHITE, "#477050"]),
    "HY": hstripes(["#d90012", "#0033a0", "#f2a800"]),
    "IN": indonesia(),
    "IS": nordic("#02529c", WHITE, "#dc1e35", width=0.26),
    "IT": vstripes(["#009246", WHITE, "#ce2b37"]),
    "IW": fill(WHITE) + rect(0, 0.1, 1, 0.22, "#0038b8") + rect(0, 0.78, 1, 0.9, "#0038b8")
    + star(0.5, 0.5, 0.22, "#0038b8", 6, 0, 0.58) + star(0.5, 0.5, 0.13, WHITE, 6, 0, 0.58),
    "JA": fill(WHITE) + disc(0.5, 0.5, 0.3, "#bc002d"),
    "JW": indonesia(),
    "KA": fill(WHITE) + rect(0.45, 0, 0.55, 1, "#ff0000") + rect(0, 0.43, 1, 0.57, "#ff0000")
    + rect(0.18, 0.14, 0.27, 0.29, RED) + rect(0.73, 0.14, 0.82, 0.29, RED)
    + rect(0.18, 0.71, 0.27, 0.86, RED) + rect(0.73, 0.71, 0.82, 0.86, RED),
    "KK": fill("#00afca") + disc(0.55, 0.42, 0.2, "#fec50c") + rect(0.06, 0, 0.12, 1, "#fec50c"),
    "KL": hstripes([WHITE, "#c8102e"]) + half_disc(0.38, 0.5, 0.32, "#c8102e", "top")
    + half_disc(0.38, 0.5, 0.32, WHITE, "bottom"),
    "KM": hstripes(["#032ea1", "#e00025", "#032ea1"], [1, 2, 1]) + poly([(0.32, 0.68), (0.38, 0.45), (0.45, 0.45),
                                                                        (0.5, 0.3), (0.55, 0.45), (0.62, 0.45),
                                                                        (0.68, 0.68)], WHITE),
    "KO": fill(WHITE) + half_disc(0.5, 0.5, 0.25, "#cd2e3a", "top") + half_disc(0.5, 0.5, 0.25, "#0047a0", "bottom")
    + band(0.1, 0.12, 0.24, 0.32, 0.12, BLACK, True) + band(0.76, 0.68, 0.9, 0.88, 0.12, BLACK, True)
    + band(0.76, 0.32, 0.9, 0.12, 0.12, BLACK, True) + band(0.1, 0.88, 0.24, 0.68, 0.12, BLACK, True),
    "KU": hstripes(["#ed2024", WHITE, "#278e43"]) + star(0.5, 0.5, 0.17, "#febd11", 12, 0, 0.6),
    "KY": fill("#e8112d") + disc(0.5, 0.5, 0.3, "#ffef00") + ring(0.5, 0.5, 0.16, 0.11, "#e8112d"),
    "LA": vstripes(["#ffe000", WHITE]) + disc(0.75, 0.5, 0.1, "#c8a000"),
    "LN": fill("#007fff") + band(0, 1, 1, 0, 0.34, "#f7d618") + band(0, 1, 1, 0, 0.22, "#ce1021")
    + star(0.16, 0.24, 0.16, "#f7d618"),
    "LO": hstripes(["#ce1126", "#002868", "#ce1126"], [1, 2, 1]) + disc(0.5, 0.5, 0.2, WHITE),
    "LT": hstripes(["#fdb913", "#006a44", "#c1272d"]),
    "LV": hstripes(["#9e3039", WHITE, "#9e3039"], [2, 1, 2]),
    "MG": hstripes(["#fc3d32", "#007e3a"]) + rect(0, 0, 1 / 3, 1, WHITE),
    "MI": hstripes([BLACK, WHITE, "#c8102e"], [9, 2, 9]) + ring(0.3, 0.5, 0.2, 0.1, WHITE)
    + rect(0.3, 0.5, 0.5, 1, "#c8102e"),
    "MK": fill("#d20000") + band(0.5, 0.5, 0, 0, 0.14, "#ffe600") + band(0.5, 0.5, 1, 0, 0.14, "#ffe600")
    + rect(0, 0.43, 1, 0.57, "#ffe600") + rect(0.46, 0, 0.54, 1, "#ffe600") + disc(0.5, 0.5, 0.2, "#d20000")
    + disc(0.5, 0.5, 0.15, "#ffe600"),
    "ML": india(),
    "MN": vstripes(["#da2032", "#015197", "#da2032"]) + disc(0.165, 0.3, 0.07, "#ffd900")
    + rect(0.12, 0.42, 0.21, 0.85, "#ffd900"),
    "MO": vstripes(["#0046ae", "#ffd200", "#cc092f"]) + rect(0.44, 0.32, 0.56, 0.68, "#b07e2a"),
    "MR": india(),
    "MS": hstripes(["#cc0001", WHITE] * 7) + rect(0, 0, 0.5, 8 / 14, "#010066")
    + crescent(0.2, 0.29, 0.2, "#ffcc00", "#010066", 0.35) + star(0.33, 0.29, 0.12, "#ffcc00", 14, 0, 0.5),
    "MT": vstripes([WHITE, "#cf142b"]) + rect(0.08, 0.08, 0.18, 0.3, "#a0a0a0") + rect(0.03, 0.15, 0.23, 0.23, "#a0a0a0"),
    "MY": hstripes(["#fecb00", "#34b233", "#ea2839"]) + star(0.5, 0.56, 0.42, WHITE),
    "NA": fill("#002b7f") + rect(0, 0.46, 1, 0.54, "#ffc61e") + star(0.25, 0.72, 0.13, WHITE, 12, 0, 0.55),
    "NE": poly([(0.2, 0), (0.85, 0.5), (0.38, 0.5), (0.85, 1), (0.2, 1)], "#003893")
    + poly([(0.25, 0.08), (0.72, 0.45), (0.3, 0.45), (0.72, 0.93), (0.25, 0.93)], "#dc143c")
    + disc(0.35, 0.32, 0.07, WHITE) + star(0.35, 0.74, 0.09, WHITE, 12, 0, 0.6),
    "NL": hstripes(["#ae1c28", WHITE, "#21468b"]),
    "NO": nordic("#ba0c2f", WHITE, "#00205b", width=0.26),
    "PL": hstripes([WHITE, "#dc143c"]),
    "PS": vstripes([BLACK, "#be0000", "#009900"]) + ring(0.5, 0.5, 0.16, 0.11, WHITE),
    "PT": vstripes(["#006600", "#ff0000"], [2, 3]) + disc(0.4, 0.5, 0.24, "#ffcc00")
    + rect(0.35, 0.36, 0.45, 0.64, WHITE) + rect(0.35, 0.36, 0.45, 0.42, "#ff0000"),
    "QU": wiphala(),
    "RN": fill(WHITE) + poly([(0.08, 0), (0.92, 0), (0.5, 0.44)], "#ce1126") + poly([(0.08, 1), (0.92, 1), (0.5, 0.56)], "#ce1126")
    + poly([(0, 0.1), (0, 0.9), (0.44, 0.5)], "#1eb53a") + poly([(1, 0.1), (1, 0.9), (0.56, 0.5)], "#1eb53a")
    + disc(0.5, 0.5, 0.24, WHITE) + star(0.5, 0.4, 0.06, "#ce1126", 6) + star(0.44, 0.58, 0.06, "#ce1126", 6)
    + star(0.56, 0.58, 0.06, "#ce1126", 6),
    "RO": vstripes(["#002b7f", "#fcd116", "#ce1126"]),
    "RU": hstripes([WHITE, "#0039a6", "#d52b1e"]),
    "RW": hstripes(["#00a1de", "#fad201", "#20603d"], [2, 1, 1]) + star(0.82, 0.24, 0.16, "#e5be01", 12, 0, 0.55),
    "SA": india(),
    "SD": pakistan(),
    "SG": hstripes(["#003082", WHITE, "#289728", "#ffce00"]) + rect(0.43, 0, 0.57, 1, "#d21034")
    + star(0.13, 0.12, 0.1, "#ffce00"),
    "SH": hstripes(["#0c4076", WHITE, "#c6363c"]) + star(0.5, 0.5, 0.3, "#f7d618") + star(0.5, 0.5, 0.25, "#c6363c"),
    "SI": fill("#ffbe29") + rect(0.05, 0.07, 0.15, 0.93, "#005f56") + rect(0.15, 0.07, 0.25, 0.93, "#eb7400")
    + rect(0.3, 0.07, 0.95, 0.93, "#8d2029") + disc(0.62, 0.5, 0.2, "#ffbe29"),
    "SK": hstripes([WHITE, "#0b4ea2", "#ee1c25"]) + poly([(0.22, 0.25), (0.44, 0.25), (0.44, 0.62), (0.33, 0.78),
                                                          (0.22, 0.62)], "#ee1c25")
    + rect(0.31, 0.3, 0.35, 0.68, WHITE) + rect(0.26, 0.42, 0.4, 0.48, WHITE),
    "SL": hstripes([WHITE, "#0000ff", "#ff0000"]) + poly([(0.2, 0.16), (0.36, 0.16), (0.36, 0.5), (0.28, 0.6),
                                                          (0.2, 0.5)], "#005ce5"),
    "SM": fill("#ce1126") + rect(0, 0, 0.5, 0.5, "#002b7f") + star(0.25, 0.14, 0.07, WHITE)
    + star(0.15, 0.25, 0.07, WHITE) + star(0.34, 0.24, 0.07, WHITE) + star(0.25, 0.38, 0.08, WHITE),
    "SN": hstripes(["#319208", "#ffd200", "#de2010", BLACK, "#de2010", "#ffd200", "#319208"])
    + poly([(0, 0), (0.4, 0.5), (0, 1)], BLACK) + poly([(0, 0.05), (0.36, 0.5), (0, 0.95)], WHITE)
    + star(0.13, 0.5, 0.14, "#de2010"),
    "SO": fill("#4189dd") + star(0.5, 0.5, 0.3, WHITE),
    "SQ": fill("#e41e20") + poly([(0.5, 0.15), (0.62, 0.3), (0.8, 0.22), (0.68, 0.55), (0.56, 0.85),
                                 (0.44, 0.85), (0.32, 0.55), (0.2, 0.22), (0.38, 0.3)], BLACK),
    "SR": hstripes(["#c6363c", "#0c4076", WHITE]) + rect(0.26, 0.24, 0.4, 0.74, "#c6363c")
    + rect(0.31, 0.3, 0.35, 0.68, WHITE),
    "SS": hstripes(["#3e5eb9", "#ffd900", "#b10c0c", "#ffd900", "#3e5eb9"], [3, 1, 6, 1, 3])
    + half_disc(0.5, 0.5, 0.2, WHITE, "left") + half_disc(0.5, 0.5, 0.2, BLACK, "right"),
    "ST": hstripes(["#00209f", WHITE, "#009543"], [3, 4, 3]) + poly([(0.5, 0.35), (0.58, 0.62), (0.42, 0.62)], BLACK),
    "SU": hstripes(["#d21034", WHITE, BLACK]) + poly([(0, 0), (0.4, 0.5), (0, 1)], "#007229"),
    "SV": nordic("#006aa7", "#fecc00"),
    "SW": poly([(0, 0), (1, 0), (0, 1)], "#1eb53a") + poly([(1, 0), (1, 1), (0, 1)], "#00a3dd")
    + band(0, 1, 1, 0, 0.42, "#fcd116") + band(0, 1, 1, 0, 0.3, BLACK),
    "TA": india(),
    "TG": hstripes(["#cc0000", WHITE, "#006600"], [2, 3, 2]) + poly([(0.42, 0.6), (0.44, 0.45), (0.5, 0.52),
                                                                    (0.56, 0.45), (0.58, 0.6)], "#f8c300"),
    "TH": hstripes(["#a51931", WHITE, "#2d2a4a", WHITE, "#a51931"], [1, 1, 2, 1, 1]),
    "TI": poly([(0, 0), (1, 0), (1, 0.5), (0, 0.5)], "#12ad2b") + poly([(0, 0.5), (1, 0.5), (1, 1), (0, 1)], "#4189dd")
    + poly([(0, 0), (1, 0.5), (0, 1)], "#ea0437") + ring(0.25, 0.5, 0.2, 0.14, "#ffc726"),
    "TK": fill("#00843d") + rect(0.12, 0, 0.3, 1, "#a0243e") + rect(0.15, 0, 0.27, 1, "#d9a84a")
    + crescent(0.45, 0.25, 0.15, WHITE, "#00843d", 0.35) + star(0.6, 0.25, 0.04, WHITE)
    + star(0.6, 0.4, 0.04, WHITE),
    "TL": hstripes(["#0038a8", "#ce1126"]) + poly([(0, 0), (0.45, 0.5), (0, 1)], WHITE)
    + star(0.15, 0.5, 0.14, "#fcd116", 8, 0, 0.5),
    "TN": hstripes(["#75aadb", WHITE, BLACK, WHITE, "#75aadb"], [9, 1, 4, 1, 9]),
    "TO": fill("#c10000") + rect(0, 0, 0.42, 0.5, WHITE) + rect(0.17, 0.08, 0.25, 0.42, "#c10000")
    + rect(0.09, 0.21, 0.33, 0.29, "#c10000"),
    "TR": fill("#e30a17") + crescent(0.38, 0.5, 0.25, WHITE, "#e30a17", 0.25) + star(0.58, 0.5, 0.12, WHITE, 5, -0.3),
    "TS": south_africa(),
    "TT": hstripes(["#00a651", WHITE, "#ed1c24"], [7, 1, 7]),
    "TW": hstripes(["#ce1126", "#fcd116", "#006b3f"]) + star(0.5, 0.5, 0.17, BLACK),
    "UK": hstripes(["#0057b7", "#ffd700"]),
    "UR": pakistan(),
    "UZ": hstripes(["#0099b5", "#ce1126", WHITE, "#ce1126", "#1eb53a"], [10, 1, 10, 1, 10])
    + crescent(0.15, 0.17, 0.11, WHITE, "#0099b5", 0.35) + star(0.3, 0.12, 0.03, WHITE)
    + star(0.38, 0.12, 0.03, WHITE) + star(0.46, 0.12, 0.03, WHITE),
    "VI": fill("#da251d") + star(0.5, 0.5, 0.33, "#ffff00"),
    "YO": nigeria(),
    "ZH": fill("#ee1c25") + star(0.17, 0.28, 0.16, "#ffff00") + star(0.33, 0.11, 0.05, "#ffff00")
    + star(0.4, 0.22, 0.05, "#ffff00") + star(0.4, 0.37, 0.05, "#ffff00") + star(0.33, 0.48, 0.05, "#ffff00"),
    "ZU": south_africa(),
}

# Flags that are not rectangles keep their transparent corners and get no outline.
SHAPED = {"NE"}


def render(shapes, outline):
    pixels = []
    for py in range(H):
        row = []
        for px in range(W):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SS):
                for sx in range(SS):
                    x = px + (sx + 0.5) / SS
                    y = py + (sy + 0.5) / SS
                    colour = (0, 0, 0, 0)
                    for test, c in shapes:
                        if test(x, y):
                            colour = rgba(c)
                    a = colour[3] / 255
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            n = SS * SS
            alpha = acc[3] / n
            rgb = [acc[i] / acc[3] if acc[3] else 0 for i in range(3)]
            if outline and (px in (0, W - 1) or py in (0, H - 1)):
                rgb = [c * 0.72 for c in rgb]
                alpha = 1.0
            row.append((int(round(rgb[0])), int(round(rgb[1])), int(round(rgb[2])), int(round(alpha * 255))))
        pixels.append(row)
    return pixels


def write_png(path, pixels):
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", *p) for p in row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "..", "images", "flags")
    os.makedirs(out, exist_ok=True)
    for index, code in enumerate(languages.flag_order()):
        shapes = FLAGS.get(code) or neutral(code)
        write_png(os.path.join(out, "%d.png" % index), render(shapes, code not in SHAPED))


if __name__ == "__main__":
    main()
