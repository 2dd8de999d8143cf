#!/usr/bin/env python3
"""Writes the pictures of the memorize drill as SVG files into resources/images/memorize/.

The drawing follows the Learning Centre's pictures: rounded plates with a soft vertical
gradient, a darker outline of 1.5 pixels and a light inner edge.

  card_normal, card_right, card_wrong, card_hover   the five answer cards, 350 x 141
  level_on, level_off                               the learning level stars, 16 x 16
  clock_0 .. clock_9                                the stages of one clock segment, 15 x 15
  separator                                         the line under the toolbar, 16 x 2
  index                                             the plate behind the index, 96 x 54
  giveup                                            the stop button, 24 x 24

Run it again after changing it: python3 resources/src/memorize/make_pictures.py
"""
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "images", "memorize"))


def svg(width, height, body):
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n%s</svg>\n'
        % (width, height, width, height, body)
    )


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
        f.write(text)


# Cards: paper, a soft shadow under the plate, the look's tint and outline.
CARDS = {
    "normal": ("#fdfdfd", "#e3e7ed", "#8c97a5", "#ffffff"),
    "hover": ("#ffffff", "#d7e6fa", "#3d80df", "#ffffff"),
    "right": ("#f3fcef", "#c9ecbd", "#3c8f2a", "#ffffff"),
    "wrong": ("#fff3f2", "#f4c8c5", "#b01818", "#ffffff"),
}


def card(top, bottom, outline, edge):
    w, h, r = 350, 141, 14
    return svg(
        w,
        h,
        """  <defs>
    <linearGradient id="paper" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="{top}"/>
      <stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
  </defs>
  <rect x="4" y="5" width="{sw}" height="{sh}" rx="{r}" fill="#000000" opacity="0.10"/>
  <rect x="3" y="4" width="{sw}" height="{sh}" rx="{r}" fill="#000000" opacity="0.08"/>
  <rect x="1.75" y="1.75" width="{pw}" height="{ph}" rx="{r}" fill="url(#paper)" stroke="{outline}" stroke-width="1.5"/>
  <rect x="3.5" y="3.5" width="{iw}" height="{ih}" rx="{ir}" fill="none" stroke="{edge}" stroke-width="1" opacity="0.8"/>
""".format(
            top=top,
            bottom=bottom,
            outline=outline,
            edge=edge,
            r=r,
            ir=r - 2,
            sw=w - 6,
            sh=h - 7,
            pw=w - 6.5,
            ph=h - 7.5,
            iw=w - 10,
            ih=h - 11,
        ),
    )


def star_points(cx, cy, outer, inner, points=5):
    out = []
    for i in range(points * 2):
        a = -math.pi / 2 + i * math.pi / points
        r = inner if i % 2 else outer
        out.append("%.2f,%.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(out)


def level(on):
    pts = star_points(8, 8.6, 7.3, 3.2)
    if on:
        body = """  <defs>
    <radialGradient id="g" cx="0.4" cy="0.35" r="0.7">
      <stop offset="0" stop-color="#fff0a8"/>
      <stop offset="1" stop-color="#f2b21e"/>
    </radialGradient>
  </defs>
  <polygon points="{p}" fill="url(#g)" stroke="#a06a08" stroke-width="1.1" stroke-linejoin="round"/>
""".format(p=pts)
    else:
        body = """  <polygon points="{p}" fill="#e9ecf0" stroke="#a4acb6" stroke-width="1.1" stroke-linejoin="round"/>
""".format(p=pts)
    return svg(16, 16, body)


def clock(stage):
    # stage 0 is an empty dial, stage 9 a full one: each segment fills in a second
    cx = cy = 7.5
    r = 5.6
    body = """  <defs>
    <radialGradient id="dial" cx="0.4" cy="0.35" r="0.75">
      <stop offset="0" stop-color="#ffffff"/>
      <stop offset="1" stop-color="#dde2e8"/>
    </radialGradient>
  </defs>
  <circle cx="7.5" cy="7.5" r="6.6" fill="url(#dial)" stroke="#7d8894" stroke-width="1.2"/>
"""
    fraction = stage / 9.0
    if fraction >= 1.0:
        body += '  <circle cx="7.5" cy="7.5" r="%.2f" fill="#3d80df"/>\n' % r
    elif fraction > 0:
        a = -math.pi / 2 + fraction * 2 * math.pi
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        large = 1 if fraction > 0.5 else 0
        body += '  <path d="M7.5 7.5 L7.5 %.2f A%.2f %.2f 0 %d 1 %.2f %.2f Z" fill="#3d80df"/>\n' % (
            cy - r,
            r,
            r,
            large,
            x,
            y,
        )
    return svg(15, 15, body)


def separator():
    return svg(
        16,
        2,
        """  <rect x="0" y="0" width="16" height="1" fill="#aab4c0"/>
  <rect x="0" y="1" width="16" height="1" fill="#ffffff"/>
""",
    )


def index_plate():
    return svg(
        96,
        54,
        """  <defs>
    <linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#fdfdfd"/>
      <stop offset="1" stop-color="#dcdcdc"/>
    </linearGradient>
  </defs>
  <rect x="1.75" y="1.75" width="92.5" height="50.5" rx="9" fill="url(#g)" stroke="#8c97a5" stroke-width="1.5"/>
  <rect x="3.5" y="3.5" width="89" height="47" rx="7.5" fill="none" stroke="#ffffff" stroke-width="1" opacity="0.8"/>
""",
    )


def giveup():
    return svg(
        24,
        24,
        """  <defs>
    <linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#f06a5c"/>
      <stop offset="1" stop-color="#b01818"/>
    </linearGradient>
  </defs>
  <rect x="4.75" y="4.75" width="14.5" height="14.5" rx="3" fill="url(#g)" stroke="#6e0d0d" stroke-width="1.5"/>
  <rect x="6.5" y="6.5" width="11" height="4" rx="1.5" fill="#ffffff" opacity="0.35"/>
""",
    )


def main():
    os.makedirs(OUT, exist_ok=True)
    for look, colours in CARDS.items():
        write("card_" + look, card(*colours))
    write("level_on", level(True))
    write("level_off", level(False))
    for stage in range(10):
        write("clock_%d" % stage, clock(stage))
    write("separator", separator())
    write("index", index_plate())
    write("giveup", giveup())


if __name__ == "__main__":
    main()
