#!/usr/bin/env python3
"""Lists the icon and bitmap resource ids that the design documents name, by module.

  python3 scripts/named_pictures.py DOCUMENT.md... > tests/pictures/named_pictures.txt

A document is split into sections by its "# <word> <major>.<minor>: <title>" headings; in each, the
phrases "bitmap N", "icon N", "icons N to M", "bitmaps N and M", "icon triples (a, b, c)" and
"icons by state a/b/c" name resources, and so do the rows of a table of dialog tiles (its header
names a "tiles" and an "icons" column): "id - N" (the icon of tile control id, tile n being control
4000 + n), "N + n", or the ids themselves ("pairs a/b", "a and b"; the state tiles of STATE_TILES
load r and r + 1), with "picture bitmap N" or "picture N" in any column. The module of a section comes from MODULES below (by the
section number, else by its major number); sections of no module (the common library's services,
which every module carries) are left out. Each line of the output is "MODULE KIND ID";
tests/pictures/test_named_pictures.cpp loads every one of them from its module.
"""
import re
import sys

# Section numbers (or their majors) and the module file that holds their resources.
MODULES = {
    "4": "TvxStartUp.arx",
    "5": "TvxGUI1.arx",
    "6": "TvxGUI1.arx",
    "11": "TvxFunc5.arx",
    "14": "TvxUtil02.arx",
    "16": "TvxFunc2.arx",
    "18": "TvxFunc4.arx",
    "20": "TvxCfg.arx",
    "21": "TvxFunc6.arx",
    "22": "TvxFunc6.arx",
    "23": "TvxFile.arx",
    "24": "TvxPlot.arx",
    "25": "Mordane.arx",
    "30": "DrnForm.arx",
    "31": "TvxCst.arx",
    "32": "TvxGUI2.arx",
    "33.102": "TvxUtil01.arx",
    "33.116": "TvxParts.arx",
    "33.117": "Orniset.arx",
    "33.118": "TvxGSel.arx",
}

# Ids that a phrase above catches but that are no pictures: controls that show an icon, and the page
# template inside the range of the settings' page-button icons.
NOT_PICTURES = {("TvxFunc6.arx", 1366), ("TvxFunc6.arx", 1409), ("TvxFunc6.arx", 214), ("TvxGUI1.arx", 4007)}

# Pictures a section names in another module than its own: (section, id) -> module.
ELSEWHERE = {("31.105", 109): "TvxGUI1.arx"}

# Templates whose tiles are state tiles: each icon r named by the table has its checked picture r + 1.
STATE_TILES = {("32.111", 5111), ("32.111", 5401)}

HEADING = re.compile(r"^# \w+ (\d+)\.(\d+):")
# "icon 6153 ("RR") or 6152 ("DD")": a short quoted text in brackets may follow a number.
QUOTED = r'(?:\s*\("[^"\d]{1,4}"\))?'
NUMBERS = r"\d{2,5}" + QUOTED + r"(?:\s*(?:,|and|or|to|–)\s*\d{2,5}" + QUOTED + r"(?!\s*(?:by|x|×)\b))*"
PHRASE = re.compile(r"\b(bitmaps?|icons?)(?:\s+resources?)?\s+(" + NUMBERS + r")", re.I)
TRIPLES = re.compile(r"\bicon triples?\s+((?:\(\d+(?:,\s*\d+)*\)(?:,\s*|\s+and\s+)?)+)", re.I)
BY_STATE = re.compile(r"\bicons by state [\d/]+:\s*((?:\d+\s+\d+/\d+/\d+,?\s*)+)", re.I)
SET_ICONS = re.compile(r"SetIcons`? with \((\d+), (\d+), (\d+)\)")


def numbers(text):
    """The ids of "a, b to c and d"."""
    out = []
    tokens = re.findall(r"\d+|to|–", text)
    i = 0
    while i < len(tokens):
        t = tokens[i]
        if t in ("to", "–") and out and i + 1 < len(tokens):
            out.extend(range(out[-1] + 1, int(tokens[i + 1]) + 1))
            i += 2
            continue
        if t.isdigit():
            out.append(int(t))
        i += 1
    return out


TILE_MINUS = re.compile(r"\bid\s*-\s*(\d+)")
TILE_PLUS = re.compile(r"\b(\d{3,5})\s*\+\s*n\b")
TABLE_PICTURE = re.compile(r"\bpicture(?:\s+bitmap)?\s+(\d{3,5})")


def tile_row(cells, columns, section):
    """The (kind, id) pairs that one row of a tile table names."""
    found = [("bitmap", int(n)) for cell in cells for n in TABLE_PICTURE.findall(cell)]
    tiles_at, icons_at = columns
    if max(tiles_at, icons_at) >= len(cells):
        return found
    template = re.match(r"\s*(\d{3,5})", cells[0])
    count = re.match(r"\s*(\d+)", cells[tiles_at])
    if not template or not count:
        return found
    template, count = int(template.group(1)), int(count.group(1))
    icons = cells[icons_at]
    minus, plus = TILE_MINUS.search(icons), TILE_PLUS.search(icons)
    if minus:
        ids = [4000 + n - int(minus.group(1)) for n in range(1, count + 1)]
    elif plus:
        ids = [int(plus.group(1)) + n for n in range(1, count + 1)]
    else:
        ids = [int(n) for n in re.findall(r"\b\d{3,5}\b", TABLE_PICTURE.sub("", icons.split(";")[0]))]
        if (section, template) in STATE_TILES:
            ids += [n + 1 for n in ids]
    return found + [("icon", n) for n in ids]


def module_of(section):
    return MODULES.get(section) or MODULES.get(section.split(".")[0])


def main(paths):
    rows = set()
    for path in paths:
        section = None
        columns = None  # the tiles and icons columns of the tile table being read
        with open(path, encoding="utf-8") as f:
            for line in f:
                m = HEADING.match(line)
                if m:
                    section = "%s.%s" % (m.group(1), m.group(2))
                    columns = None
                    continue
                if line.startswith("|"):
                    cells = [c.strip() for c in line.strip().strip("|").split("|")]
                    names = [c.lower() for c in cells]
                    if "icons" in names and any(c.startswith("tiles") or "tiles" in c for c in names):
                        columns = (next(i for i, c in enumerate(names) if "tiles" in c), names.index("icons"))
                        continue
                else:
                    columns = None
                module = module_of(section) if section else None
                if not module:
                    continue
                found = []
                for m in PHRASE.finditer(line):
                    kind = "bitmap" if m.group(1).lower().startswith("bitmap") else "icon"
                    found += [(kind, n) for n in numbers(m.group(2))]
                for m in TRIPLES.finditer(line):
                    found += [("icon", int(n)) for n in re.findall(r"\d+", m.group(1))]
                for m in BY_STATE.finditer(line):
                    for triple in re.findall(r"\d+\s+(\d+/\d+/\d+)", m.group(1)):
                        found += [("icon", int(n)) for n in triple.split("/")]
                for m in SET_ICONS.finditer(line):
                    found += [("icon", int(n)) for n in m.groups()]
                if columns and line.startswith("|") and not line.startswith("|---"):
                    found += tile_row([c.strip() for c in line.strip().strip("|").split("|")], columns, section)
                for kind, n in found:
                    owner = ELSEWHERE.get((section, n), module)
                    if (owner, n) not in NOT_PICTURES:
                        rows.add((owner, kind, n, section))
    for module, kind, n in sorted({r[:3] for r in rows}):
        print("%s %s %d" % (module, kind, n))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
