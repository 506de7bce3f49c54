#!/usr/bin/env python3
"""Draws the modules' button icons and dialog pictures into data/Resource/.

Every picture is drawn here from lines, boxes, circles and a small pixel font, so that they are the
project's own; run it again after changing a picture (python3 scripts/make_pictures.py), the files
it writes are committed.

  FUNC6/LVnnn.ICO   the Layer View's icons (16 x 16, 32 bits; LV246 32 x 32) and LV189.BMP, its
                    picture at the bottom left of the main dialog (24 x 24)
  PLOT/PLOTnnn.BMP  the plot dialog's orientation pictures 410-417 (the paper, lying or upright,
                    with the drawing turned on it and an arrow to the drawing's top)
  PLOT/PLOTnnn.ICO  the paper-orientation icons 432 (upright) and 433 (lying)
  WELD/W232.BMP     the welding settings' picture of the distances A to H
  CFG/CFG229.BMP, CFG230.BMP  the dimension page's marks of its two height-factor fields
  GUI/TITLEnnn.BMP  the command dialogs' title strips 6131-6136, one 16 x 15 cell per command of
                    the group (cell k for the command number modulo 100), lettered with its short name
  GUI/CMDnnn.ICO    the command dialogs' buttons: 6152 (a text from a dialog), 6153 (a pick on the
                    screen), 263 (a figure picked for its number), 264 (the largest number taken);
                    the command line bar's 250 (coordinate input) and 251 (the bar shown or hidden)
  GUI/PICTnnn.BMP   the command dialogs' pictures: 140 the text's base points, 141 projection lines
                    from a view, 142 the four kinds of array (64 pixels each)
  GUI/TILEnnn.ICO   the command dialogs' tiles (32 x 32), by the tool-box GUI's id: point styles
                    6181-6200, rectangle types 6160-6169, ruled-frame types 6170-6177, oval types
                    6148-6151, dimension-value directions 211-216, balloon kinds 221-223, arrow
                    heads 231-239 and 240-246, projection directions 201-208 (pairs: not chosen,
                    chosen), the text's base point 6155/6156; the tab-bar GUI takes the same
                    pictures without the thousands
  CST/CST541.ICO    the customisation's tab icon
  TEXT/ED128.ICO    the text editor's icon
  FUNC6/ERR135.ICO  the failed-blocks message's icon
  UTIL02/Unnn.ICO   the rows' up and down buttons 217, 218; the folder tree's 219 (closed folder), 220
                    (open folder), 221 (drawing file)
"""
import math
import os
import re
import struct
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "Resource")

# ---- a canvas of RGBA pixels -------------------------------------------------------------------

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
GREY = (128, 128, 128, 255)
LIGHT = (192, 192, 192, 255)
DARK = (64, 64, 64, 255)
RED = (220, 30, 30, 255)
GREEN = (30, 150, 40, 255)
BLUE = (40, 90, 210, 255)
SKY = (110, 170, 240, 255)
YELLOW = (250, 210, 40, 255)
ORANGE = (240, 140, 30, 255)
BROWN = (150, 100, 40, 255)
NONE = (0, 0, 0, 0)


class Canvas:
    def __init__(self, w, h, fill=NONE):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def set(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c, width=1):
        n = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(n + 1):
            x, y = x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n
            if width == 1:
                self.set(x, y, c)
            else:
                for dx in range(width):
                    for dy in range(width):
                        self.set(x + dx - (width - 1) / 2, y + dy - (width - 1) / 2, c)

    def poly(self, pts, c, closed=True, width=1):
        for i in range(len(pts) - (0 if closed else 1)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            self.line(a[0], a[1], b[0], b[1], c, width)

    def fill_poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            cy = y + 0.0
            xs = []
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
                if (ay <= cy) != (by <= cy):
                    xs.append(ax + (cy - ay) / (by - ay) * (bx - ax))
            xs.sort()
            for k in range(0, len(xs) - 1, 2):
                for x in range(int(math.ceil(xs[k])), int(math.floor(xs[k + 1])) + 1):
                    self.set(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], c)

    def box(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def circle(self, cx, cy, r, c, fill=None):
        if fill:
            for y in range(int(cy - r) - 1, int(cy + r) + 2):
                for x in range(int(cx - r) - 1, int(cx + r) + 2):
                    if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                        self.set(x, y, fill)
        n = max(16, int(r * 8))
        for i in range(n):
            a = 2 * math.pi * i / n
            self.set(cx + r * math.cos(a), cy + r * math.sin(a), c)

    def arc(self, cx, cy, r, a0, a1, c, width=1):
        n = max(8, int(r * abs(a1 - a0) * 2))
        pts = [(cx + r * math.cos(a0 + (a1 - a0) * i / n), cy - r * math.sin(a0 + (a1 - a0) * i / n))
               for i in range(n + 1)]
        self.poly(pts, c, closed=False, width=width)

    def arrow(self, x0, y0, x1, y1, c, head=3, width=1):
        self.line(x0, y0, x1, y1, c, width)
        d = math.hypot(x1 - x0, y1 - y0) or 1
        ux, uy = (x1 - x0) / d, (y1 - y0) / d
        bx, by = x1 - ux * head, y1 - uy * head
        self.fill_poly([(x1, y1), (bx - uy * head * 0.7, by + ux * head * 0.7),
                        (bx + uy * head * 0.7, by - ux * head * 0.7)], c)

    def text(self, x, y, s, c, scale=1):
        for ch in s:
            rows = FONT.get(ch)
            if rows is None:
                x += 4 * scale
                continue
            for ry, row in enumerate(rows):
                for rx, bit in enumerate(row):
                    if bit == "#":
                        for sx in range(scale):
                            for sy in range(scale):
                                self.set(x + rx * scale + sx, y + ry * scale + sy, c)
            x += (len(rows[0]) + 1) * scale
        return x

    def paste(self, other, x, y):
        for oy in range(other.h):
            for ox in range(other.w):
                if other.px[oy][ox][3]:
                    self.set(x + ox, y + oy, other.px[oy][ox])


# A pixel font of the letters and signs the pictures carry.
FONT = {
    "A": [".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#"],
    "B": ["###.", "#..#", "#..#", "###.", "#..#", "#..#", "###."],
    "C": [".##.", "#..#", "#...", "#...", "#...", "#..#", ".##."],
    "D": ["###.", "#..#", "#..#", "#..#", "#..#", "#..#", "###."],
    "E": ["####", "#...", "#...", "###.", "#...", "#...", "####"],
    "F": ["####", "#...", "#...", "###.", "#...", "#...", "#..."],
    "G": [".##.", "#..#", "#...", "#.##", "#..#", "#..#", ".###"],
    "H": ["#..#", "#..#", "#..#", "####", "#..#", "#..#", "#..#"],
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "+": ["...", ".#.", "###", ".#.", "..."],
    "-": ["...", "...", "###", "...", "..."],
    "±": [".#.", "###", ".#.", "...", "###"],
    ".": ["...", "...", "...", "...", ".#."],
}


# A 3 x 5 font for the short command names in the title strips.
SMALL = {
    "A": ["###", "#.#", "###", "#.#", "#.#"], "B": ["##.", "#.#", "##.", "#.#", "##."],
    "C": ["###", "#..", "#..", "#..", "###"], "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "E": ["###", "#..", "##.", "#..", "###"], "F": ["###", "#..", "##.", "#..", "#.."],
    "G": ["###", "#..", "#.#", "#.#", "###"], "H": ["#.#", "#.#", "###", "#.#", "#.#"],
    "I": ["###", ".#.", ".#.", ".#.", "###"], "J": ["..#", "..#", "..#", "#.#", "###"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"], "L": ["#..", "#..", "#..", "#..", "###"],
    "M": ["#.#", "###", "###", "#.#", "#.#"], "N": ["##.", "#.#", "#.#", "#.#", "#.#"],
    "O": ["###", "#.#", "#.#", "#.#", "###"], "P": ["###", "#.#", "###", "#..", "#.."],
    "Q": ["###", "#.#", "#.#", "###", "..#"], "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "S": ["###", "#..", "###", "..#", "###"], "T": ["###", ".#.", ".#.", ".#.", ".#."],
    "U": ["#.#", "#.#", "#.#", "#.#", "###"], "V": ["#.#", "#.#", "#.#", "#.#", ".#."],
    "W": ["#.#", "#.#", "###", "###", "#.#"], "X": ["#.#", "#.#", ".#.", "#.#", "#.#"],
    "Y": ["#.#", "#.#", ".#.", ".#.", ".#."], "Z": ["###", "..#", ".#.", "#..", "###"],
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", "..#", "..#", "..#"],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
}


def small_text(cv, x, y, s, c):
    for ch in s:
        for ry, row in enumerate(SMALL.get(ch, [])):
            for rx, bit in enumerate(row):
                if bit == "#":
                    cv.set(x + rx, y + ry, c)
        x += 4
    return x

# ---- file writers ------------------------------------------------------------------------------


def bmp_bytes(cv, background=WHITE):
    """A 24-bit bitmap; transparent pixels take the background colour."""
    stride = (cv.w * 3 + 3) // 4 * 4
    rows = b""
    for y in range(cv.h - 1, -1, -1):
        row = b""
        for x in range(cv.w):
            r, g, b, a = cv.px[y][x] if cv.px[y][x][3] else background
            row += bytes((b, g, r))
        rows += row + b"\0" * (stride - len(row))
    info = struct.pack("<IiiHHIIiiII", 40, cv.w, cv.h, 1, 24, 0, len(rows), 3780, 3780, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(rows), 0, 0, 54) + info + rows


def ico_bytes(cv):
    """A one-image icon of 32 bits with its AND mask."""
    pixels = b""
    for y in range(cv.h - 1, -1, -1):
        for x in range(cv.w):
            r, g, b, a = cv.px[y][x]
            pixels += bytes((b, g, r, a))
    mstride = (cv.w + 31) // 32 * 4
    mask = b""
    for y in range(cv.h - 1, -1, -1):
        bits = bytearray(mstride)
        for x in range(cv.w):
            if cv.px[y][x][3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    info = struct.pack("<IiiHHIIiiII", 40, cv.w, cv.h * 2, 1, 32, 0, len(pixels) + len(mask), 0, 0, 0, 0)
    image = info + pixels + mask
    head = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", cv.w % 256, cv.h % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return head + entry + image


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


# ---- the Layer View's pictures ---------------------------------------------------------------


def sheet(cv, x, y, w, h, fill=WHITE, edge=DARK):
    cv.box(x, y, x + w, y + h, fill)
    cv.rect(x, y, x + w, y + h, edge)


def bulb(cv, lit):
    glass = YELLOW if lit else LIGHT
    cv.circle(8, 6, 4.5, DARK, fill=glass)
    cv.box(6, 11, 10, 13, GREY)
    cv.line(6, 12, 10, 12, DARK)
    cv.line(7, 14, 9, 14, DARK)
    if lit:
        for a in (0.5, 1.57, 2.6):
            cv.line(8 + 5.5 * math.cos(a), 6 - 5.5 * math.sin(a), 8 + 7 * math.cos(a), 6 - 7 * math.sin(a), ORANGE)


def padlock(cv, locked, body=YELLOW):
    cv.box(3, 8, 12, 14, body)
    cv.rect(3, 8, 12, 14, DARK)
    cv.box(7, 10, 8, 12, DARK)
    if locked:
        cv.arc(7.5, 8, 3.5, 0, math.pi, DARK, width=2)
    else:
        cv.arc(11.5, 6, 3, 0, math.pi, DARK, width=2)
        cv.line(14.5, 6, 14.5, 8, DARK)


def sun(cv, colour=ORANGE, fill=YELLOW):
    cv.circle(8, 8, 3.5, colour, fill=fill)
    for i in range(8):
        a = math.pi * i / 4
        cv.line(8 + 5 * math.cos(a), 8 + 5 * math.sin(a), 8 + 7 * math.cos(a), 8 + 7 * math.sin(a), colour)


def snowflake(cv, colour=BLUE):
    for i in range(3):
        a = math.pi * i / 3
        cv.line(8 - 7 * math.cos(a), 8 - 7 * math.sin(a), 8 + 7 * math.cos(a), 8 + 7 * math.sin(a), colour)
    for i in range(6):
        a = math.pi * i / 3
        tx, ty = 8 + 4.5 * math.cos(a), 8 + 4.5 * math.sin(a)
        for s in (-1, 1):
            b = a + s * 0.8
            cv.line(tx, ty, tx + 2 * math.cos(b), ty + 2 * math.sin(b), colour)


def printer(cv, crossed):
    cv.box(4, 1, 11, 6, WHITE)
    cv.rect(4, 1, 11, 6, DARK)
    cv.box(1, 6, 14, 11, LIGHT)
    cv.rect(1, 6, 14, 11, DARK)
    cv.box(4, 10, 11, 14, WHITE)
    cv.rect(4, 10, 11, 14, DARK)
    cv.set(12, 8, GREEN)
    if crossed:
        cv.line(1, 1, 14, 14, RED, 2)
        cv.line(14, 1, 1, 14, RED, 2)


def mixed(cv):
    # The mixed state: the picture greyed, with a question mark over it.
    for y in range(cv.h):
        for x in range(cv.w):
            r, g, b, a = cv.px[y][x]
            if a:
                v = (r + g + b) // 3 // 2 + 100
                cv.px[y][x] = (v, v, v, 255)
    cv.arc(11, 4, 2.5, -0.6, math.pi, BLUE, width=2)
    cv.line(12, 6.5, 11, 8, BLUE, 2)
    cv.box(10, 11, 11, 12, BLUE)


def grey(cv):
    for y in range(cv.h):
        for x in range(cv.w):
            r, g, b, a = cv.px[y][x]
            if a:
                v = (r * 3 + g * 6 + b) // 10
                v = 96 + v * 96 // 255
                cv.px[y][x] = (v, v, v, 255)
    return cv


def icon(draw, w=16, h=16):
    cv = Canvas(w, h)
    draw(cv)
    return cv


def check_mark(cv, colour=GREEN):
    cv.poly([(2, 8), (6, 12), (14, 3)], colour, closed=False, width=2)


def cross(cv, colour=RED):
    cv.line(3, 3, 12, 12, colour, 2)
    cv.line(12, 3, 3, 12, colour, 2)


def magnifier(cv):
    cv.circle(6, 6, 4, DARK, fill=SKY)
    cv.line(9, 9, 14, 14, BROWN, 2)


def gear(cv):
    for i in range(8):
        a = math.pi * i / 4
        cv.line(8 + 4 * math.cos(a), 8 + 4 * math.sin(a), 8 + 7 * math.cos(a), 8 + 7 * math.sin(a), DARK, 2)
    cv.circle(8, 8, 4.5, DARK, fill=GREY)
    cv.circle(8, 8, 1.5, DARK, fill=WHITE)


def mouse(cv):
    cv.fill_poly([(4, 4), (11, 4), (12, 13), (3, 13)], WHITE)
    cv.poly([(4, 4), (11, 4), (12, 13), (3, 13)], DARK)
    cv.line(7.5, 4, 7.5, 8, DARK)
    cv.line(4, 8, 11.5, 8, DARK)
    cv.box(5, 5, 7, 7, BLUE)
    cv.arc(7.5, 4, 4, 0.3, 1.5, DARK)


def monitor(cv):
    cv.box(1, 2, 14, 11, DARK)
    cv.box(2, 3, 13, 10, SKY)
    cv.box(6, 12, 9, 12, DARK)
    cv.box(4, 13, 11, 13, DARK)


def folders(cv):
    for dx, dy, c in ((0, 0, YELLOW), (3, 4, ORANGE)):
        cv.box(1 + dx, 2 + dy, 6 + dx, 3 + dy, c)
        cv.box(1 + dx, 3 + dy, 11 + dx, 10 + dy, c)
        cv.rect(1 + dx, 3 + dy, 11 + dx, 10 + dy, DARK)


def question(cv):
    cv.circle(8, 8, 7, BLUE, fill=WHITE)
    cv.arc(8, 6, 2.5, -0.7, math.pi, BLUE, width=2)
    cv.line(9, 8.5, 8, 10, BLUE, 2)
    cv.box(7, 12, 8, 13, BLUE)


def new_sheet(cv):
    sheet(cv, 2, 3, 10, 12)
    for y in (6, 9, 12):
        cv.line(4, y, 10, y, GREY)
    star(cv, 12, 3, 3)


def star(cv, cx, cy, r, colour=YELLOW):
    pts = []
    for i in range(10):
        a = math.pi / 2 + math.pi * i / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
    cv.fill_poly(pts, colour)
    cv.poly(pts, ORANGE)


def funnel(cv, colour=SKY, top=2):
    pts = [(1, top), (14, top), (9, top + 6), (9, 14), (6, 12), (6, top + 6)]
    cv.fill_poly(pts, colour)
    cv.poly(pts, DARK)


def list_box(cv):
    sheet(cv, 1, 1, 13, 13)
    for y in (4, 7, 10):
        cv.box(3, y, 11, y + 1, SKY)


def refresh(cv):
    cv.arc(8, 8, 5, 0.3, 3.0, GREEN, width=2)
    cv.arc(8, 8, 5, 3.4, 6.1, GREEN, width=2)
    cv.fill_poly([(12, 1), (14, 6), (9, 5)], GREEN)
    cv.fill_poly([(4, 15), (2, 10), (7, 11)], GREEN)


def bin_(cv, s=1):
    cv.box(3 * s, 4 * s, 12 * s, 5 * s, DARK)
    cv.box(6 * s, 2 * s, 9 * s, 3 * s, DARK)
    pts = [(4 * s, 6 * s), (11 * s, 6 * s), (10 * s, 14 * s), (5 * s, 14 * s)]
    cv.fill_poly(pts, LIGHT)
    cv.poly(pts, DARK)
    for x in (6, 7.5, 9):
        cv.line(x * s, 7 * s, x * s, 13 * s, GREY, s)


def layer_view_pictures():
    out = {}
    out[162] = icon(sun)
    out[163] = icon(snowflake)
    out[164] = icon(lambda c: padlock(c, False))
    out[165] = icon(lambda c: padlock(c, True))
    out[166] = icon(lambda c: bulb(c, False))
    out[167] = icon(lambda c: bulb(c, True))

    def extents(cv, whole):
        cv.rect(1, 1, 14, 14, DARK)
        if whole:
            for (x0, y0, x1, y1) in ((6, 6, 2, 2), (9, 6, 13, 2), (6, 9, 2, 13), (9, 9, 13, 13)):
                cv.arrow(x0, y0, x1, y1, BLUE, head=2)
        else:
            layers_small = [(5, 5), (10, 5), (8, 9), (3, 9)]
            cv.fill_poly(layers_small, YELLOW)
            cv.poly(layers_small, DARK)
    out[168] = icon(lambda c: extents(c, False))
    out[169] = icon(lambda c: extents(c, True))

    def move(cv):
        sheet(cv, 8, 4, 7, 10, fill=YELLOW)
        cv.box(1, 6, 3, 8, RED)
        cv.arrow(3, 9, 11, 9, DARK, head=3)
    out[177] = icon(move)

    def copy(cv):
        sheet(cv, 1, 1, 8, 10)
        sheet(cv, 6, 5, 8, 10, fill=YELLOW)
    out[179] = icon(copy)
    out[180] = icon(bin_)
    out[181] = icon(lambda c: (c.arc(9, 9, 5, -1.2, 2.6, BLUE, width=2), c.fill_poly([(0, 5), (6, 3), (5, 9)], BLUE)))
    out[182] = icon(gear)
    out[183] = icon(magnifier)

    def list_arrow(cv, right, double=False, colour=GREEN):
        list_box(cv)
        if right:
            cv.arrow(0, 13, 9 if not double else 7, 13, colour, head=3, width=2)
            if double:
                cv.arrow(5, 13, 13, 13, colour, head=3, width=2)
        else:
            cv.arrow(14, 13, 5, 13, colour, head=3, width=2)
    out[190] = icon(lambda c: list_arrow(c, True))
    out[191] = icon(lambda c: list_arrow(c, True, double=True))
    out[192] = icon(lambda c: list_arrow(c, False, colour=RED))

    def empty_list(cv):
        list_box(cv)
        cross(cv)
    out[193] = icon(empty_list)
    out[195] = icon(lambda c: printer(c, False))
    out[196] = icon(lambda c: printer(c, True))
    for mid, base in ((197, 166), (198, 164), (199, 162)):
        cv = Canvas(16, 16)
        cv.paste(out[base], 0, 0)
        mixed(cv)
        out[mid] = cv
    cv = Canvas(16, 16)
    printer(cv, False)
    mixed(cv)
    out[200] = cv
    out[201] = icon(refresh)
    # The settings' page buttons: the checked picture in colour, the unchecked one grey.
    for unchecked, draw in ((206, question), (208, mouse), (210, new_sheet), (212, monitor), (215, folders)):
        out[unchecked + 1] = icon(draw)
        out[unchecked] = grey(icon(draw))
    out[217] = icon(cross)
    out[218] = icon(check_mark)

    def layer_item(cv):
        pts = [(4, 5), (15, 5), (11, 11), (0, 11)]
        cv.fill_poly(pts, YELLOW)
        cv.poly(pts, DARK)
    out[220] = icon(layer_item)
    out[223] = icon(check_mark)

    def filter_root(cv):
        funnel(cv)
        star(cv, 12, 12, 3)
    out[224] = icon(filter_root)

    def filter_group(cv):
        folders(cv)
        funnel(cv, colour=SKY, top=6)
    out[225] = icon(filter_group)
    out[226] = icon(funnel)

    def groups(cv, split):
        if split:
            for x0, y0, c in ((1, 1, YELLOW), (9, 1, SKY), (1, 9, GREEN), (9, 9, ORANGE)):
                cv.box(x0, y0, x0 + 5, y0 + 5, c)
                cv.rect(x0, y0, x0 + 5, y0 + 5, DARK)
        else:
            cv.box(1, 1, 14, 14, WHITE)
            cv.rect(1, 1, 14, 14, DARK)
            for y, c in ((3, YELLOW), (6, SKY), (9, GREEN), (12, ORANGE)):
                cv.box(3, y, 12, y + 1, c)
    out[233] = icon(lambda c: groups(c, True))
    out[234] = icon(lambda c: groups(c, False))
    out[235] = icon(lambda c: c.arrow(8, 1, 8, 14, BLUE, head=5, width=3))
    out[236] = icon(new_sheet)

    def preview(cv):
        sheet(cv, 1, 1, 10, 12)
        cv.circle(10, 10, 3.5, DARK, fill=SKY)
        cv.line(12.5, 12.5, 15, 15, BROWN, 2)
    out[240] = icon(preview)
    out[244] = icon(cross)
    out[246] = icon(lambda c: bin_(c, 2), 32, 32)
    # The picture at the bottom left of the main dialog: the layers lying one above the other.
    pic = Canvas(24, 24, LIGHT)
    for i, c in enumerate((SKY, YELLOW, GREEN)):
        y = 4 + i * 6
        pts = [(7, y), (22, y), (17, y + 7), (2, y + 7)]
        pic.fill_poly(pts, c)
        pic.poly(pts, DARK)
    return out, pic


# ---- the plot dialog's pictures ----------------------------------------------------------------


def orientation(index):
    """Picture `index` of the plot dialog: the paper (lying for 2, 3, 6 and 7, else upright) and on
    it the drawing (landscape for 0 to 3, else portrait) turned by the picture's quarter turns, its
    title block at its lower right and an arrow to its top."""
    rotation = [0, 2, 1, 3, 3, 1, 0, 2][index]
    lying = index in (2, 3, 6, 7)
    cv = Canvas(40, 40, LIGHT)
    w, h = (34, 24) if lying else (24, 34)
    x0, y0 = (40 - w) // 2, (40 - h) // 2
    cv.box(x0 + 2, y0 + 2, x0 + w + 2, y0 + h + 2, GREY)  # its shadow
    sheet(cv, x0, y0, w, h)
    dw, dh = (3.0, 2.0) if index < 4 else (2.0, 3.0)  # the drawing's width and height, unturned
    a = math.pi / 2 + rotation * math.pi / 2  # the drawing's up, counter-clockwise
    up = (math.cos(a), -math.sin(a))  # on the picture, y down
    right = (math.cos(a - math.pi / 2), -math.sin(a - math.pi / 2))
    ext_x = abs(right[0]) * dw + abs(up[0]) * dh
    ext_y = abs(right[1]) * dw + abs(up[1]) * dh
    k = min((w - 6) / ext_x, (h - 6) / ext_y) / 2
    cx, cy = 20, 20

    def at(u, v):  # u along the drawing's right, v along its up, in half sizes
        return (cx + k * (u * right[0] + v * up[0]), cy + k * (u * right[1] + v * up[1]))
    cv.poly([at(-dw, -dh), at(dw, -dh), at(dw, dh), at(-dw, dh)], BLUE)
    corner = at(dw - 0.8, -dh + 0.6)
    cv.box(int(round(corner[0])) - 2, int(round(corner[1])) - 1, int(round(corner[0])) + 2,
           int(round(corner[1])) + 1, BLUE)
    tail, tip = at(0, -dh * 0.5), at(0, dh * 0.75)
    cv.arrow(tail[0], tail[1], tip[0], tip[1], RED, head=4, width=2)
    return cv


def paper_icon(lying):
    cv = Canvas(16, 16)
    if lying:
        sheet(cv, 1, 4, 13, 8)
        cv.line(3, 7, 12, 7, GREY)
        cv.line(3, 9, 12, 9, GREY)
    else:
        sheet(cv, 4, 1, 8, 13)
        cv.line(6, 4, 10, 4, GREY)
        cv.line(6, 6, 10, 6, GREY)
    return cv


# ---- the welding settings' picture ------------------------------------------------------------


def weld_distances():
    """The welding symbol's layout settings: a base line with the field-weld flag and the all-round
    circle at its start, the size text and two symbols on it, each distance lettered A to H."""
    cv = Canvas(224, 144, WHITE)
    base, x0, x1 = 84, 60, 204
    cv.arrow(30, 128, x0 - 3, base + 4, BLACK, head=6)  # the arrow line to the joint
    cv.line(x0, base, x1, base, BLACK)
    cv.circle(x0, base, 5, BLACK)  # all round
    # The field-weld flag on its pole.
    cv.line(x0, base, x0, base - 40, BLACK)
    cv.fill_poly([(x0, base - 40), (x0 + 22, base - 33), (x0, base - 26)], BLACK)
    # The size text and two symbols on the base line.
    cv.box(120, 62, 142, 74, SKY)
    cv.rect(120, 62, 142, 74, GREY)
    cv.poly([(152, base), (152, base - 14), (166, base)], BLACK)
    cv.poly([(178, base - 14), (185, base), (192, base - 14)], BLACK, closed=False)

    def span(xa, ya, xb, yb, letter, lx, ly, head=3):
        mx, my = (xa + xb) / 2, (ya + yb) / 2
        cv.arrow(mx, my, xa, ya, RED, head=head)
        cv.arrow(mx, my, xb, yb, RED, head=head)
        cv.text(lx, ly, letter, RED)
    span(114, 74, 114, base - 1, "A", 105, 74, head=2)          # text to base line
    cv.line(112, 74, 119, 74, GREY)
    span(167, 62, 177, 62, "B", 169, 52, head=2)                # between the symbols
    span(x0 + 23, 68, 119, 68, "C", 98, 57)                     # flag to text
    span(x0 - 8, base - 40, x0 - 8, base, "E", x0 - 18, base - 24)  # flag pole
    span(x0 + 28, base - 40, x0 + 28, base - 26, "F", x0 + 32, base - 42, head=2)  # flag height
    span(x0, base - 48, x0 + 22, base - 48, "G", x0 + 8, base - 58, head=2)  # flag width
    span(x0, base + 22, x1, base + 22, "D", 128, base + 26, head=4)  # least base line
    cv.line(x0, base + 6, x0, base + 26, GREY)
    cv.line(x1, base + 2, x1, base + 26, GREY)
    cv.arrow(x0 - 22, base + 6, x0 - 6, base + 1, RED, head=3)   # the circle's diameter
    cv.text(x0 - 30, base + 4, "H", RED)
    return cv


def height_marks():
    # 229: a tolerance of two deviations, one over the other; 230: a plus/minus tolerance.
    deviation = Canvas(24, 14, WHITE)
    deviation.text(1, 3, "10", BLACK, 1)
    deviation.text(10, 0, "+0.1", BLUE)
    deviation.text(10, 8, "-0.2", BLUE)
    plusminus = Canvas(24, 14, WHITE)
    plusminus.text(1, 5, "10", BLACK, 1)
    plusminus.text(10, 5, "±0.1", BLUE)
    return deviation, plusminus



# ---- the command dialogs' pictures ------------------------------------------------------------

GUI_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gui", "gui_cmdtable.cpp")


def command_table():
    """(short name, number) of every row of the GUI's command table."""
    with open(GUI_SOURCE, encoding="utf-8") as f:
        return [(m.group(1), int(m.group(2)))
                for m in re.finditer(r'\{L"[A-Z0-9_]+", L"([A-Z0-9_]+)", (\d+)\}', f.read())]


def title_strip(group, rows):
    """The title strip of a command group: cell k (from 1) of command number group*100 + k."""
    cells = {n % 100: name for name, n in rows if n // 100 == group}
    count = max(cells) if cells else 1
    cv = Canvas(16 * count, 15, LIGHT)
    colour = [BLUE, GREEN, RED, ORANGE, BROWN, DARK][group - 1]
    for k, name in cells.items():
        x = 16 * (k - 1)
        cv.box(x + 1, 1, x + 14, 13, WHITE)
        cv.rect(x + 1, 1, x + 14, 13, colour)
        cv.box(x + 1, 1, x + 14, 3, colour)
        text = name[:3]
        small_text(cv, x + 8 - (4 * len(text) - 1) // 2, 6, text, colour)
    return cv


def pointer(cv, x, y, colour=BLACK):
    pts = [(x, y), (x, y + 9), (x + 2.5, y + 7), (x + 4.5, y + 10.5), (x + 6, y + 9.5), (x + 4, y + 6.5), (x + 7, y + 6.5)]
    cv.fill_poly(pts, WHITE)
    cv.poly(pts, colour)


def screen_pick(cv):
    cv.line(1, 5, 11, 5, RED)
    cv.line(6, 0, 6, 10, RED)
    cv.rect(4, 3, 8, 7, RED)
    pointer(cv, 7, 5)


def dialog_text(cv):
    cv.box(1, 2, 14, 13, WHITE)
    cv.box(1, 2, 14, 4, BLUE)
    cv.rect(1, 2, 14, 13, DARK)
    cv.box(3, 7, 12, 10, WHITE)
    cv.rect(3, 7, 12, 10, GREY)
    small_text(cv, 4, 6, "A", BLACK)


def figure_number(cv):
    cv.circle(6, 6, 5, DARK, fill=WHITE)
    small_text(cv, 3, 4, "12", BLUE)
    pointer(cv, 8, 5)


def largest_number(cv):
    cv.box(1, 1, 14, 14, WHITE)
    cv.rect(1, 1, 14, 14, DARK)
    small_text(cv, 2, 3, "MAX", RED)
    cv.arrow(8, 14, 8, 9, GREEN, head=2)


def coordinates(cv):
    cv.arrow(3, 13, 14, 13, RED, head=3)
    cv.arrow(3, 13, 3, 1, GREEN, head=3)
    small_text(cv, 10, 6, "X", RED)
    small_text(cv, 5, 1, "Y", GREEN)


def bar_toggle(cv):
    cv.box(1, 5, 14, 11, WHITE)
    cv.rect(1, 5, 14, 11, DARK)
    cv.line(3, 8, 9, 8, GREY)
    cv.fill_poly([(11, 7), (14, 7), (12.5, 9)], DARK)


def base_points():
    """The text's base points: a word on its base line, its corners, middles and centre dotted."""
    cv = Canvas(60, 36, WHITE)
    cv.box(10, 8, 50, 26, SKY)
    cv.text(18, 12, "ABC", BLACK, 2)
    cv.line(4, 26, 56, 26, GREY)
    for x in (10, 30, 50):
        for y in (8, 17, 26):
            cv.box(x - 1, y - 1, x + 1, y + 1, RED)
    return cv


def projection_lines():
    """Projection lines: a front view with its outline carried across to the side by thin lines."""
    cv = Canvas(64, 40, WHITE)
    cv.rect(4, 8, 24, 32, BLACK)
    cv.circle(14, 20, 5, BLACK)
    for y in (8, 15, 25, 32):
        cv.line(26, y, 60, y, BLUE)
    cv.rect(44, 8, 54, 32, GREY)
    return cv


def arrays():
    """The four kinds of array, 64 pixels each: rows and columns, round a centre, along a path and
    along a slant."""
    cv = Canvas(256, 48, WHITE)
    for i in range(3):
        for j in range(3):
            cv.rect(8 + 18 * i, 6 + 14 * j, 18 + 18 * i, 14 + 14 * j, BLUE if i or j else RED)
    for k in range(8):
        a = 2 * math.pi * k / 8
        x, y = 96 + 16 * math.cos(a), 24 - 16 * math.sin(a)
        cv.rect(int(x) - 3, int(y) - 3, int(x) + 3, int(y) + 3, RED if k == 0 else BLUE)
    cv.box(95, 23, 97, 25, BLACK)
    cv.arc(160, 44, 34, 0.4, 2.7, GREY)
    for k in range(5):
        a = 0.4 + (2.7 - 0.4) * k / 4
        x, y = 160 + 34 * math.cos(a), 44 - 34 * math.sin(a)
        cv.rect(int(x) - 3, int(y) - 3, int(x) + 3, int(y) + 3, RED if k == 0 else BLUE)
    for k in range(4):
        x, y = 200 + 14 * k, 38 - 9 * k
        cv.rect(x, y - 4, x + 8, y + 2, RED if k == 0 else BLUE)
    return cv


# ---- other modules' icons ---------------------------------------------------------------------


def tab_icon(cv):
    for x, c in ((1, LIGHT), (6, LIGHT), (11, WHITE)):
        cv.box(x, 3, x + 4, 6, c)
        cv.rect(x, 3, x + 4, 6, DARK)
    cv.box(1, 6, 14, 14, WHITE)
    cv.rect(1, 6, 14, 14, DARK)
    cv.line(3, 9, 12, 9, GREY)
    cv.line(3, 12, 10, 12, GREY)


def editor_icon(cv):
    cv.box(5, 2, 26, 29, WHITE)
    cv.rect(5, 2, 26, 29, DARK)
    cv.text(8, 5, "A", BLUE, 2)
    for y in (15, 19, 23):
        cv.line(8, y, 23, y, GREY)
    cv.line(18, 28, 29, 10, BROWN, 3)
    cv.fill_poly([(18, 28), (17, 31), (20, 29)], BLACK)


def error_icon(cv):
    cv.circle(15.5, 15.5, 13, RED, fill=RED)
    cv.line(10, 10, 21, 21, WHITE, 3)
    cv.line(21, 10, 10, 21, WHITE, 3)


def folder(cv, open_):
    cv.box(1, 3, 6, 4, ORANGE)
    cv.box(1, 4, 14, 13, YELLOW)
    cv.rect(1, 4, 14, 13, DARK)
    if open_:
        pts = [(3, 7), (15, 7), (13, 13), (1, 13)]
        cv.fill_poly(pts, (255, 235, 140, 255))
        cv.poly(pts, DARK)


def drawing_file(cv):
    sheet(cv, 2, 1, 11, 14)
    cv.rect(4, 4, 10, 9, BLUE)
    cv.circle(7, 6.5, 1.5, BLUE)
    cv.box(8, 11, 11, 12, GREY)


# ---- the command dialogs' tiles (32 x 32 icons drawn centred on a push tile about 30 x 20 pixels,
# or, for the state tiles, at the tile's top left) -------------------------------------------------


def point_style(n):
    """Point style n (1-20): the shape across (dot, none, plus, cross, tick) and the frame down (none,
    circle, square, both), as the host draws the point."""
    cv = Canvas(32, 32)
    shape, frame = (n - 1) % 5, (n - 1) // 5
    cx, cy = 15.5, 15.5
    if shape == 0:
        cv.box(15, 15, 16, 16, BLACK)
    elif shape == 2:
        cv.line(cx - 6, cy, cx + 6, cy, BLACK)
        cv.line(cx, cy - 6, cx, cy + 6, BLACK)
    elif shape == 3:
        cv.line(cx - 5, cy - 5, cx + 5, cy + 5, BLACK)
        cv.line(cx - 5, cy + 5, cx + 5, cy - 5, BLACK)
    elif shape == 4:
        cv.line(cx, cy, cx, cy - 6, BLACK)
    if frame in (1, 3):
        cv.circle(cx, cy, 4.5, BLUE)
    if frame in (2, 3):
        cv.rect(10, 10, 21, 21, BLUE)
    return cv


def rectangle_tile(n):
    """Tile 1: a rectangle by two corners (both marked, the diagonal dashed); tiles 2-10: the
    rectangle with the placement point marked (lower row first, left to right)."""
    cv = Canvas(32, 32)
    x0, y0, x1, y1 = 6, 9, 25, 22
    cv.box(x0, y0, x1, y1, WHITE)
    cv.rect(x0, y0, x1, y1, BLACK)
    if n == 1:
        for i in range(0, 20, 4):
            cv.line(x0 + i, y1 - i * 13 / 19, x0 + i + 2, y1 - (i + 2) * 13 / 19, GREY)
        for x, y in ((x0, y1), (x1, y0)):
            cv.box(x - 1, y - 1, x + 1, y + 1, RED)
        return cv
    k = n - 2
    x = (x0, (x0 + x1) // 2, x1)[k % 3]
    y = (y1, (y0 + y1) // 2, y0)[k // 3]
    cv.box(x - 2, y - 2, x + 2, y + 2, RED)
    return cv


def frame_tile(n):
    """Ruled-frame type n - 1: the corner the frame hangs on (red) and the order of its rows (the
    arrow: up from the bottom row, or down from the top row)."""
    cv = Canvas(32, 32)
    t = n - 1
    x0, y0, x1, y1 = 7, 10, 22, 21
    for x in (x0, (x0 + x1) // 2, x1):
        cv.line(x, y0, x, y1, BLACK)
    for y in (y0, (y0 + y1) // 2, y1):
        cv.line(x0, y, x1, y, BLACK)
    px = x0 if t % 2 == 0 else x1
    py = {0: y0, 1: y0, 2: y1, 3: y1, 4: y0, 5: y0, 6: y1, 7: y1}[t]
    cv.box(px - 1, py - 1, px + 1, py + 1, RED)
    if t < 4:
        cv.arrow(27, y1, 27, y0, BLUE, head=3)
    else:
        cv.arrow(27, y0, 27, y1, BLUE, head=3)
    return cv


def oval_tile(n):
    """Oval type n - 1: by the two arc centres, by the two ends, by the centre and the distance
    between the arc centres, by the centre and the overall length (the picked points red, the
    typed length blue)."""
    cv = Canvas(32, 32)
    r, cy = 4, 14.5
    c1, c2 = 10, 21
    cv.arc(c1, cy, r, math.pi / 2, 3 * math.pi / 2, BLACK)
    cv.arc(c2, cy, r, -math.pi / 2, math.pi / 2, BLACK)
    cv.line(c1, cy - r, c2, cy - r, BLACK)
    cv.line(c1, cy + r, c2, cy + r, BLACK)
    t = n - 1
    if t == 0:
        pts = ((c1, cy), (c2, cy))
    elif t == 1:
        pts = ((c1 - r, cy), (c2 + r, cy))
    else:
        pts = (((c1 + c2) / 2, cy),)
    if t == 2:
        cv.line(c1, cy + 7, c2, cy + 7, BLUE)
        cv.line(c1, cy + 5, c1, cy + 9, BLUE)
        cv.line(c2, cy + 5, c2, cy + 9, BLUE)
    if t == 3:
        cv.line(c1 - r, cy + 7, c2 + r, cy + 7, BLUE)
        cv.line(c1 - r, cy + 5, c1 - r, cy + 9, BLUE)
        cv.line(c2 + r, cy + 5, c2 + r, cy + 9, BLUE)
    for x, y in pts:
        cv.box(int(x) - 1, int(y) - 1, int(x) + 1, int(y) + 1, RED)
    return cv


def dim_text_tile(n, leader=False):
    """Where the value goes: along the dimension (or leader) line, level, or level on a bent-back
    line."""
    cv = Canvas(32, 32)
    if leader:
        cv.fill_poly([(3, 22), (7, 19), (8, 22)], BLACK)
    if n == 1:
        cv.line(3, 22, 28, 10, BLACK)
        # the value turned with the line
        for dx, dy in ((0, 0), (4, -2), (8, -4)):
            cv.box(10 + dx, 15 + dy, 12 + dx, 16 + dy, BLUE)
    elif n == 2:
        cv.line(3, 22, 28, 10, BLACK)
        small_text(cv, 17, 16, "12", BLUE)
    else:
        cv.line(3, 22, 17, 15, BLACK)
        cv.line(17, 15, 29, 15, BLACK)
        small_text(cv, 19, 9, "12", BLUE)
    return cv


def balloon_tile(n):
    """A balloon of one row, of two rows, or a parts balloon (its number in a circle on a leader)."""
    cv = Canvas(32, 32)
    cv.line(5, 22, 13, 19, BLACK)
    cv.circle(18.5, 15.5, 6.5, BLACK, fill=WHITE)
    if n == 1:
        small_text(cv, 17, 13, "1", BLUE)
    elif n == 2:
        cv.line(12, 15.5, 25, 15.5, BLACK)
        small_text(cv, 17, 10, "1", BLUE)
        small_text(cv, 17, 17, "2", BLUE)
    else:
        small_text(cv, 15, 13, "12", RED)
    return cv


def arrow_end(cv, kind, x, y):
    """The end of a dimension line at (x, y), the line coming from the right."""
    if kind == "open":
        cv.line(x, y, x + 6, y - 3, BLACK)
        cv.line(x, y, x + 6, y + 3, BLACK)
    elif kind == "closed":
        cv.poly([(x, y), (x + 7, y - 3), (x + 7, y + 3)], BLACK)
    elif kind == "filled":
        cv.fill_poly([(x, y), (x + 7, y - 3), (x + 7, y + 3)], BLACK)
    elif kind == "dot":
        cv.circle(x, y, 2.5, BLACK, fill=BLACK)
    elif kind == "tick":
        cv.line(x - 3, y + 4, x + 3, y - 4, BLACK, 2)
    elif kind == "civil1":
        cv.line(x, y + 4, x, y - 4, BLACK)
        cv.line(x - 3, y + 4, x + 3, y - 4, BLACK)
    elif kind == "civil2":
        cv.circle(x, y, 2.5, BLACK)
        cv.line(x - 3, y + 4, x + 3, y - 4, BLACK)


def arrow_tile(kind, label=None):
    """A dimension line between two extension lines ending in the arrow head of the tile; "outside"
    and "flip" put the heads outside the extension lines, pointing in."""
    cv = Canvas(32, 32)
    y = 18
    cv.line(6, 10, 6, 24, GREY)
    cv.line(25, 10, 25, 24, GREY)
    if kind == "outside":
        cv.line(1, y, 30, y, BLACK)
        cv.line(6, y, 0, y - 3, BLACK)
        cv.line(6, y, 0, y + 3, BLACK)
        cv.line(25, y, 31, y - 3, BLACK)
        cv.line(25, y, 31, y + 3, BLACK)
    elif kind == "flip":
        cv.line(1, y, 30, y, BLACK)
        cv.line(6, y, 0, y - 3, BLACK)
        cv.line(6, y, 0, y + 3, BLACK)
        cv.line(25, y, 31, y - 3, BLACK)
        cv.line(25, y, 31, y + 3, BLACK)
        cv.arc(15.5, 11, 4, 0.3, math.pi - 0.3, BLUE)
        cv.fill_poly([(11, 11), (13, 8), (14, 12)], BLUE)
    else:
        cv.line(6, y, 25, y, BLACK)
        arrow_end(cv, kind, 6, y)
        # the far end mirrored
        far = Canvas(32, 32)
        arrow_end(far, kind, 6, y)
        for yy in range(32):
            for xx in range(32):
                if far.px[yy][xx][3]:
                    cv.set(31 - xx, yy, far.px[yy][xx])
    if label:
        small_text(cv, 16 - 2 * len(label), 4, label, BLUE)
    return cv


def projection_tile(n, checked):
    """The projection direction of tile n (1-4): from the left, the bottom or the right, turning to
    the bottom, the left or the right; brighter when chosen."""
    cv = Canvas(32, 32)
    colour = RED if checked else GREY
    if checked:
        cv.box(0, 0, 31, 14, (255, 255, 210, 255))
    cv.rect(0, 0, 31, 14, DARK if checked else GREY)
    paths = {1: [(3, 4), (16, 4), (16, 12)], 2: [(16, 12), (16, 4), (3, 4)],
             3: [(28, 4), (16, 4), (16, 12)], 4: [(16, 12), (16, 4), (28, 4)]}
    pts = paths[n]
    cv.line(pts[0][0], pts[0][1], pts[1][0], pts[1][1], colour, 2)
    cv.arrow(pts[1][0], pts[1][1], pts[2][0], pts[2][1], colour, head=4, width=2)
    return cv


def base_point_tile(checked):
    """A base point over the text's picture: a hollow mark, filled red when chosen."""
    cv = Canvas(32, 32)
    cv.circle(11, 10, 4, DARK, fill=RED if checked else WHITE)
    if checked:
        cv.circle(11, 10, 5.5, RED)
    return cv


def tile_pictures():
    """The tiles' icons by id, each with its id in the tool-box GUI (the thousands kept) and in the
    tab-bar GUI: (gui1 id, gui2 id, canvas)."""
    out = []
    for n in range(1, 21):
        out.append((6180 + n, 180 + n, point_style(n)))
    for n in range(1, 11):
        out.append((6159 + n, 159 + n, rectangle_tile(n)))
    for n in range(1, 9):
        out.append((6169 + n, 169 + n, frame_tile(n)))
    for n in range(1, 5):
        out.append((6147 + n, 147 + n, oval_tile(n)))
    for n in range(1, 4):
        out.append((210 + n, 210 + n, dim_text_tile(n)))
        out.append((213 + n, 213 + n, dim_text_tile(n, leader=True)))
        out.append((220 + n, 220 + n, balloon_tile(n)))
    product = [("none", "NON"), ("open", None), ("closed", None), ("filled", None), ("dot", None),
               ("tick", None), ("civil1", "1"), ("civil2", "2"), ("outside", None)]
    for n, (kind, label) in enumerate(product, 1):
        out.append((230 + n, 230 + n, arrow_tile(kind, label)))
    standard = [("none", "NON"), ("open", None), ("closed", None), ("filled", None), ("dot", None),
                ("tick", None), ("flip", None)]
    for n, (kind, label) in enumerate(standard, 1):
        out.append((239 + n, 239 + n, arrow_tile(kind, label)))
    for n in range(1, 5):
        for checked in (0, 1):
            out.append((199 + 2 * n + checked, 199 + 2 * n + checked, projection_tile(n, checked)))
    for checked in (0, 1):
        out.append((6155 + checked, 155 + checked, base_point_tile(checked)))
    return out


def main():
    icons, pic = layer_view_pictures()
    for i, cv in icons.items():
        write("FUNC6/LV%d.ICO" % i, ico_bytes(cv))
    write("FUNC6/LV189.BMP", bmp_bytes(pic))
    for i in range(8):
        write("PLOT/PLOT%d.BMP" % (410 + i), bmp_bytes(orientation(i)))
    write("PLOT/PLOT432.ICO", ico_bytes(paper_icon(False)))
    write("PLOT/PLOT433.ICO", ico_bytes(paper_icon(True)))
    write("WELD/W232.BMP", bmp_bytes(weld_distances()))
    deviation, plusminus = height_marks()
    write("CFG/CFG229.BMP", bmp_bytes(deviation))
    write("CFG/CFG230.BMP", bmp_bytes(plusminus))
    rows = command_table()
    for group in range(1, 7):
        write("GUI/TITLE%d.BMP" % (6130 + group), bmp_bytes(title_strip(group, rows), LIGHT))
    for n, draw in ((6152, dialog_text), (6153, screen_pick), (263, figure_number), (264, largest_number),
                    (250, coordinates), (251, bar_toggle)):
        write("GUI/CMD%d.ICO" % n, ico_bytes(icon(draw)))
    write("GUI/PICT140.BMP", bmp_bytes(base_points()))
    write("GUI/PICT141.BMP", bmp_bytes(projection_lines()))
    write("GUI/PICT142.BMP", bmp_bytes(arrays()))
    for gui1, gui2, cv in tile_pictures():
        write("GUI/TILE%d.ICO" % gui1, ico_bytes(cv))
    write("CST/CST541.ICO", ico_bytes(icon(tab_icon)))
    write("TEXT/ED128.ICO", ico_bytes(icon(editor_icon, 32, 32)))
    write("FUNC6/ERR135.ICO", ico_bytes(icon(error_icon, 32, 32)))
    write("UTIL02/U217.ICO", ico_bytes(icon(lambda c: c.arrow(8, 14, 8, 2, BLUE, head=5, width=3))))
    write("UTIL02/U218.ICO", ico_bytes(icon(lambda c: c.arrow(8, 1, 8, 13, BLUE, head=5, width=3))))
    write("UTIL02/U219.ICO", ico_bytes(icon(lambda c: folder(c, False))))
    write("UTIL02/U220.ICO", ico_bytes(icon(lambda c: folder(c, True))))
    write("UTIL02/U221.ICO", ico_bytes(icon(drawing_file)))


if __name__ == "__main__":
    sys.exit(main())
