#!/usr/bin/env python3
"""Writes the painting game's nine colouring pages, assets/svg/paint/page1.svg
to page9.svg: a big bubble numeral with a happy face, and as many little
things to colour as the number says, in black outlines on white. Run it again
after changing a digit or a shape; the SVGs it writes are the committed content.
"""
import math
import pathlib

W, H = 1620, 1080
OUT = pathlib.Path(__file__).resolve().parent.parent / "svg" / "paint"

# Centre lines of the digits, drawn as a thick black tube with a white inside.
DIGITS = {
    1: "M690 380 L840 260 L840 860",
    2: "M630 400 C630 220 1000 220 1000 420 C1000 570 800 660 630 860 L1010 860",
    3: "M640 330 C710 220 990 230 985 400 C980 520 860 550 790 555 C880 555 1000 610 1000 720 C1000 900 690 910 630 800",
    4: "M920 860 L920 260 L620 690 L1030 690",
    5: "M990 265 L680 265 L650 520 C770 450 1000 480 1000 680 C1000 900 710 910 630 800",
    6: "M960 300 C880 230 650 250 640 560 C630 860 990 900 995 690 C1000 500 720 480 650 620",
    7: "M630 265 L1010 265 L770 860",
    8: "M810 555 C620 520 650 265 810 265 C970 265 1000 520 810 555 C600 590 620 860 810 860 C1000 860 1020 590 810 555 Z",
    9: "M985 440 C985 220 650 230 640 410 C630 590 900 620 985 440 L985 600 C985 860 720 900 650 820",
}
# Where the face sits on each digit.
FACES = {1: (840, 560), 2: (985, 420), 3: (985, 400), 4: (920, 470), 5: (1000, 680),
         6: (810, 700), 7: (880, 560), 8: (810, 410), 9: (810, 400)}
# The things to colour beside each digit.
THINGS = {1: "sun", 2: "heart", 3: "star", 4: "balloon", 5: "flower",
          6: "heart", 7: "star", 8: "balloon", 9: "flower"}

LINE = 'stroke="#1b1b1b" stroke-width="9" stroke-linejoin="round" stroke-linecap="round" fill="#ffffff"'


def star(cx, cy, r):
    pts = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" {LINE}/>'


def heart(cx, cy, r):
    d = (f"M{cx} {cy + r * 0.9} C{cx - r * 1.5} {cy - r * 0.1} {cx - r * 0.7} {cy - r * 1.2} {cx} {cy - r * 0.45} "
         f"C{cx + r * 0.7} {cy - r * 1.2} {cx + r * 1.5} {cy - r * 0.1} {cx} {cy + r * 0.9} Z")
    return f'<path d="{d}" {LINE}/>'


def balloon(cx, cy, r):
    return (f'<path d="M{cx} {cy + r * 1.05} q-20 40 8 70 q20 25 -6 50" stroke="#1b1b1b" stroke-width="7" fill="none" stroke-linecap="round"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{r * 0.85}" ry="{r * 1.05}" {LINE}/>'
            f'<path d="M{cx - 12} {cy + r * 1.2} L{cx + 12} {cy + r * 1.2} L{cx} {cy + r * 1.02} Z" {LINE}/>')


def flower(cx, cy, r):
    out = [f'<path d="M{cx} {cy + r * 0.5} L{cx} {cy + r * 1.8}" stroke="#1b1b1b" stroke-width="9" fill="none" stroke-linecap="round"/>']
    for i in range(5):
        a = -math.pi / 2 + i * 2 * math.pi / 5
        out.append(f'<circle cx="{cx + r * 0.6 * math.cos(a):.1f}" cy="{cy + r * 0.6 * math.sin(a):.1f}" r="{r * 0.42:.1f}" {LINE}/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r * 0.38:.1f}" {LINE}/>')
    return "".join(out)


def sun(cx, cy, r):
    out = []
    for i in range(12):
        a = i * math.pi / 6
        out.append(f'<path d="M{cx + r * 1.2 * math.cos(a):.1f} {cy + r * 1.2 * math.sin(a):.1f} '
                   f'L{cx + r * 1.6 * math.cos(a):.1f} {cy + r * 1.6 * math.sin(a):.1f}" '
                   'stroke="#1b1b1b" stroke-width="10" stroke-linecap="round"/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" {LINE}/>')
    out.append(face(cx, cy, r * 0.9))
    return "".join(out)


def face(cx, cy, size):
    e = size * 0.32
    return (f'<circle cx="{cx - e:.1f}" cy="{cy - size * 0.15:.1f}" r="{size * 0.11:.1f}" fill="#1b1b1b"/>'
            f'<circle cx="{cx + e:.1f}" cy="{cy - size * 0.15:.1f}" r="{size * 0.11:.1f}" fill="#1b1b1b"/>'
            f'<path d="M{cx - e:.1f} {cy + size * 0.15:.1f} Q{cx} {cy + size * 0.5:.1f} {cx + e:.1f} {cy + size * 0.15:.1f}" '
            'stroke="#1b1b1b" stroke-width="8" fill="none" stroke-linecap="round"/>')


SHAPES = {"star": star, "heart": heart, "balloon": balloon, "flower": flower, "sun": sun}


def places(n):
    """n spots, shared between the two sides, the left side getting the extra one."""
    left, right = (n + 1) // 2, n // 2
    spots = []
    for count, xs in ((left, (200, 440)), (right, (1180, 1420))):
        rows = (count + 1) // 2
        for i in range(count):
            row, col = divmod(i, 2)
            x = xs[col] if count > 1 else sum(xs) / 2
            if count % 2 == 1 and i == count - 1 and count > 1:
                x = sum(xs) / 2
            top, bottom = 300, 800
            y = (top + bottom) / 2 if rows == 1 else top + row * (bottom - top) / (rows - 1)
            spots.append((x, y))
    return spots


def page(k):
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">',
             f"  <!-- Colouring page {k}: the numeral {k} with a happy face, and {k} "
             f"{THINGS[k]}{'s' if k > 1 else ''} to colour. Made by assets/tools/paint_pages.py. -->",
             f'  <rect x="0" y="0" width="{W}" height="{H}" fill="#ffffff"/>',
             f'  <path d="{DIGITS[k]}" stroke="#1b1b1b" stroke-width="170" fill="none" stroke-linecap="round" stroke-linejoin="round"/>',
             f'  <path d="{DIGITS[k]}" stroke="#ffffff" stroke-width="144" fill="none" stroke-linecap="round" stroke-linejoin="round"/>',
             "  " + face(*FACES[k], 70)]
    size = 92 if k <= 4 else 78
    for x, y in places(k):
        parts.append("  " + SHAPES[THINGS[k]](x, y, size))
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


if __name__ == "__main__":
    OUT.mkdir(parents=True, exist_ok=True)
    for k in range(1, 10):
        (OUT / f"page{k}.svg").write_text(page(k))
