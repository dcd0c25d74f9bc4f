#!/usr/bin/env python3
"""Renders a tmux pane capture with colour escapes (capture-pane -e -p) as
a PNG picture, one character cell per column, in the PC's 16 colours.

    ansi_to_png.py CAPTURE.txt OUT.png [COLUMNS ROWS]
"""
import re
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"
SIZE = 18

# Terminal colour numbers 0-15 in the PC's own shades.
PALETTE = [
    (0, 0, 0), (170, 0, 0), (0, 170, 0), (170, 85, 0),
    (0, 0, 170), (170, 0, 170), (0, 170, 170), (170, 170, 170),
    (85, 85, 85), (255, 85, 85), (85, 255, 85), (255, 255, 85),
    (85, 85, 255), (255, 85, 255), (85, 255, 255), (255, 255, 255),
]
DEFAULT_FG, DEFAULT_BG = 7, 0

# Block elements drawn as rectangles, so that they fill the cell exactly:
# (left, top, right, bottom) as fractions of the cell, or a shade level.
BLOCKS = {
    "\u2588": (0, 0, 1, 1), "\u2580": (0, 0, 1, 0.5), "\u2584": (0, 0.5, 1, 1),
    "\u258c": (0, 0, 0.5, 1), "\u2590": (0.5, 0, 1, 1),
}
SHADES = {"\u2591": 0.25, "\u2592": 0.5, "\u2593": 0.75}

# Line drawing drawn as lines through the cell's middle, so that they join
# across cells: the arms up, right, down and left, 1 single, 2 double.
ARMS = {
    "─": "0101", "│": "1010", "┌": "0110", "┐": "0011",
    "└": "1100", "┘": "1001", "├": "1110", "┤": "1011",
    "┬": "0111", "┴": "1101", "┼": "1111",
    "═": "0202", "║": "2020", "╔": "0220", "╗": "0022",
    "╚": "2200", "╝": "2002", "╠": "2220", "╣": "2022",
    "╦": "0222", "╩": "2202", "╬": "2222",
    "╒": "0210", "╕": "0012", "╘": "1200", "╛": "1002",
    "╞": "1210", "╡": "1012", "╤": "0212", "╧": "1202",
    "╪": "1212",
    "╓": "0120", "╖": "0021", "╙": "2100", "╜": "2001",
    "╟": "2120", "╢": "2021", "╥": "0121", "╨": "2101",
    "╫": "2121",
}


def draw_lines(draw, x, y, width, height, arms, fill):
    """Draws the arms of a line-drawing cell."""
    up, right, down, left = (int(a) for a in arms)
    cx, cy = x + width // 2, y + height // 2
    gap = max(2, width // 5)  # between the two lines of a double arm
    stroke = max(1, width // 10)

    def offsets(weight):
        return [0] if weight == 1 else [-gap // 2 - stroke // 2, gap // 2 + stroke // 2 - 1 + stroke % 2]

    def hline(x0, x1, yy):
        draw.rectangle([x0, yy, x1, yy + stroke - 1], fill=fill)

    def vline(xx, y0, y1):
        draw.rectangle([xx, y0, xx + stroke - 1, y1], fill=fill)

    # A double arm meeting single ones stops at the outer line of the other
    # way, so that corners close.
    vertical = max(up, down)
    horizontal = max(left, right)
    vreach = (gap // 2 + stroke) if vertical == 2 else stroke // 2
    hreach = (gap // 2 + stroke) if horizontal == 2 else stroke // 2
    for weight, start, end in ((left, x, cx + vreach), (right, cx - vreach, x + width - 1)):
        if weight:
            for o in offsets(weight):
                hline(start, end, cy + o - stroke // 2)
    for weight, start, end in ((up, y, cy + hreach), (down, cy - hreach, y + height - 1)):
        if weight:
            for o in offsets(weight):
                vline(cx + o - stroke // 2, start, end)


def colour(number):
    if number < 16:
        return PALETTE[number]
    if number < 232:  # the 6x6x6 cube of 256-colour terminals
        n = number - 16
        steps = [0, 95, 135, 175, 215, 255]
        return (steps[n // 36], steps[n // 6 % 6], steps[n % 6])
    grey = 8 + 10 * (number - 232)
    return (grey, grey, grey)


def parse(text, columns, rows):
    """The cells of the capture: (character, fg, bg, bold, reverse)."""
    grid = []
    # tmux writes only the changes: the colours of one row go on into the next.
    fg, bg, bold, reverse = DEFAULT_FG, DEFAULT_BG, False, False
    for line in text.split("\n")[:rows]:
        cells = []
        for token in re.findall(r"\x1b\[[0-9;]*m|\x1b.|[\x0e\x0f]|.", line):
            if token.startswith("\x1b["):
                codes = [int(c) if c else 0 for c in token[2:-1].split(";")]
                i = 0
                while i < len(codes):
                    c = codes[i]
                    if c == 0:
                        fg, bg, bold, reverse = DEFAULT_FG, DEFAULT_BG, False, False
                    elif c == 1:
                        bold = True
                    elif c == 22:
                        bold = False
                    elif c == 7:
                        reverse = True
                    elif c == 27:
                        reverse = False
                    elif 30 <= c <= 37:
                        fg = c - 30
                    elif c == 39:
                        fg = DEFAULT_FG
                    elif 40 <= c <= 47:
                        bg = c - 40
                    elif c == 49:
                        bg = DEFAULT_BG
                    elif 90 <= c <= 97:
                        fg = c - 90 + 8
                    elif 100 <= c <= 107:
                        bg = c - 100 + 8
                    elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
                        if c == 38:
                            fg = codes[i + 2]
                        else:
                            bg = codes[i + 2]
                        i += 2
                    i += 1
            elif len(token) == 1 and token not in "\x0e\x0f":
                cells.append((token, fg, bg, bold, reverse))
        # tmux leaves out the blanks at a row's end; on the terminal they
        # show in the colours in force there.
        while len(cells) < columns:
            cells.append((" ", fg, bg, bold, reverse))
        grid.append(cells[:columns])
    while len(grid) < rows:
        grid.append([(" ", DEFAULT_FG, DEFAULT_BG, False, False)] * columns)
    return grid


def render(grid, out):
    font = ImageFont.truetype(FONT, SIZE)
    bold_font = ImageFont.truetype(FONT_BOLD, SIZE)
    ascent, descent = font.getmetrics()
    width = round(font.getlength("M"))
    height = ascent + descent
    image = Image.new("RGB", (width * len(grid[0]), height * len(grid)), PALETTE[0])
    draw = ImageDraw.Draw(image)
    for row, cells in enumerate(grid):
        for col, (ch, fg, bg, bold, reverse) in enumerate(cells):
            if bold and fg < 8:
                fg += 8  # bold shows bright, as on 8-colour terminals
            fore, back = colour(fg), colour(bg)
            if reverse:
                fore, back = back, fore
            x, y = col * width, row * height
            draw.rectangle([x, y, x + width - 1, y + height - 1], fill=back)
            if ch in BLOCKS:
                l, t, r, b = BLOCKS[ch]
                draw.rectangle([x + l * width, y + t * height,
                                x + r * width - 1, y + b * height - 1], fill=fore)
            elif ch in ARMS:
                draw_lines(draw, x, y, width, height, ARMS[ch], fore)
            elif ch in SHADES:
                mix = SHADES[ch]
                shade = tuple(round(f * mix + k * (1 - mix)) for f, k in zip(fore, back))
                draw.rectangle([x, y, x + width - 1, y + height - 1], fill=shade)
            elif ch != " ":
                draw.text((x, y), ch, font=bold_font if bold else font, fill=fore)
    image.save(out)


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    columns, rows = (int(sys.argv[3]), int(sys.argv[4])) if len(sys.argv) == 5 else (80, 25)
    with open(sys.argv[1], encoding="utf-8") as f:
        grid = parse(f.read(), columns, rows)
    render(grid, sys.argv[2])


if __name__ == "__main__":
    main()
