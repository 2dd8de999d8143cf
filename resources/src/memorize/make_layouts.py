#!/usr/bin/env python3
"""Writes the memorize drill's stored card layouts into src/workspace/memorizelayouts.cpp.

A layout places the five 350 x 141 cards of the drill on the tab at its design size
(894 x 607) with no two cards overlapping: lefts 5..410, tops 115..439. The drill takes one
of them when no random placing fits. The first two layouts and the last are fixed; the
others are drawn with a fixed seed, so the table only changes when this script does.
Run it again after changing it: python3 resources/src/memorize/make_layouts.py
"""
import os
import random

CARD_W, CARD_H = 350, 141
LEFT, RIGHT = 5, 410
TOP, BOTTOM = 115, 439
COUNT = 100

FIXED_FIRST = [
    [(407, 283), (321, 120), (392, 429), (20, 281), (6, 436)],
    [(36, 280), (410, 200), (394, 429), (22, 427), (39, 136)],
]
FIXED_LAST = [(5, 142), (229, 431), (12, 283), (392, 280), (394, 136)]


def overlaps(a, b):
    return a[0] < b[0] + CARD_W and b[0] < a[0] + CARD_W and a[1] < b[1] + CARD_H and b[1] < a[1] + CARD_H


def valid(layout):
    if any(not (LEFT <= l <= RIGHT and TOP <= t <= BOTTOM) for l, t in layout):
        return False
    return all(not overlaps(layout[i], layout[j]) for i in range(5) for j in range(i + 1, 5))


def column_tops(rng, count):
    """Tops of count cards stacked in one column, each at least a card height below the last."""
    room = BOTTOM - TOP - (count - 1) * CARD_H
    cuts = sorted(rng.randint(0, room) for _ in range(count))
    return [TOP + cut + i * CARD_H for i, cut in enumerate(cuts)]


def draw(rng):
    """Three cards in one column and two in the other, in a random card order."""
    three_left = rng.random() < 0.5
    narrow = rng.randint(LEFT, RIGHT - CARD_W)  # right edge of the left column's room
    left_lefts = [rng.randint(LEFT, narrow) for _ in range(3 if three_left else 2)]
    right_lefts = [rng.randint(max(left_lefts) + CARD_W, RIGHT) for _ in range(2 if three_left else 3)]
    left = list(zip(left_lefts, column_tops(rng, len(left_lefts))))
    right = list(zip(right_lefts, column_tops(rng, len(right_lefts))))
    layout = left + right
    rng.shuffle(layout)
    return layout


def main():
    rng = random.Random(2207)
    layouts = list(FIXED_FIRST)
    seen = {tuple(l) for l in layouts} | {tuple(FIXED_LAST)}
    while len(layouts) < COUNT - 1:
        layout = draw(rng)
        if tuple(layout) not in seen:
            seen.add(tuple(layout))
            layouts.append(layout)
    layouts.append(FIXED_LAST)
    assert all(valid(l) for l in layouts)

    top = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
    out = os.path.join(top, "src", "workspace", "memorizelayouts.cpp")
    lines = [
        "// The memorize drill's stored card layouts: written by resources/src/memorize/make_layouts.py,",
        "// do not edit by hand. Each row places the five cards (left, top) on the tab at its design",
        "// size of 894 x 607 pixels; no two 350 x 141 cards of a row overlap.",
        '#include "workspace/memorizedrill.h"',
        "",
        "namespace verbo {",
        "",
        "const std::array<CardLayout, kStoredCardLayouts> &storedCardLayouts()",
        "{",
        "    static const std::array<CardLayout, kStoredCardLayouts> layouts{{",
    ]
    for layout in layouts:
        cells = ", ".join("{%d, %d}" % card for card in layout)
        lines.append("        {{%s}}," % cells)
    lines += ["    }};", "    return layouts;", "}", "", "} // namespace verbo", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
