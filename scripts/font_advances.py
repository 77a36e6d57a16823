#!/usr/bin/env python3
"""Prints the C++ header of a TrueType font's advance widths for the characters
of code page 437, the diary's characters: src/tool/planner/font_advances.h.

    scripts/font_advances.py /usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf \
        > src/tool/planner/font_advances.h"""
import struct, sys


def tables(data):
    count = struct.unpack(">H", data[4:6])[0]
    found = {}
    for i in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        found[tag.decode()] = data[offset:offset + length]
    return found


def glyph_of(cmap):
    """{code point: glyph} from the format 4 subtable of Unicode's BMP."""
    count = struct.unpack(">H", cmap[2:4])[0]
    for i in range(count):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * i:12 + 8 * i])
        if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack(">H", cmap[offset:offset + 2])[0] == 4:
            break
    else:
        sys.exit("no format 4 subtable")
    sub = cmap[offset:]
    segments = struct.unpack(">H", sub[6:8])[0] // 2
    ends = struct.unpack(">%dH" % segments, sub[14:14 + 2 * segments])
    base = 16 + 2 * segments
    starts = struct.unpack(">%dH" % segments, sub[base:base + 2 * segments])
    deltas = struct.unpack(">%dh" % segments, sub[base + 2 * segments:base + 4 * segments])
    ranges_at = base + 4 * segments
    ranges = struct.unpack(">%dH" % segments, sub[ranges_at:ranges_at + 2 * segments])
    glyphs = {}
    for s, (start, end, delta, ro) in enumerate(zip(starts, ends, deltas, ranges)):
        for c in range(start, end + 1):
            if c == 0xFFFF:
                continue
            if ro == 0:
                g = (c + delta) & 0xFFFF
            else:
                at = ranges_at + 2 * s + ro + 2 * (c - start)
                g = struct.unpack(">H", sub[at:at + 2])[0]
                g = (g + delta) & 0xFFFF if g else 0
            glyphs[c] = g
    return glyphs


def main():
    data = open(sys.argv[1], "rb").read()
    t = tables(data)
    units = struct.unpack(">H", t["head"][18:20])[0]
    metrics = struct.unpack(">H", t["hhea"][34:36])[0]
    advances = [struct.unpack(">H", t["hmtx"][4 * i:4 * i + 2])[0] for i in range(metrics)]
    glyphs = glyph_of(t["cmap"])
    chars = sorted({ord(bytes([b]).decode("cp437")) for b in range(32, 256)} | {0x263A, 0x263B,
                   0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642,
                   0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6,
                   0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194,
                   0x25B2, 0x25BC, 0x2026})
    print("// Written by scripts/font_advances.py from %s: do not edit." % sys.argv[1].split("/")[-1])
    print("#pragma once")
    print()
    print("#include <utility>")
    print()
    print("namespace qv {")
    print()
    print("inline constexpr double kFontUnitsPerEm = %d;" % units)
    print()
    print("// {character, advance in font units}, in the order of the characters.")
    print("// One character a line:")
    print("// clang-format off")
    print("inline constexpr std::pair<char32_t, int> kFontAdvances[] = {")
    for c in chars:
        g = glyphs.get(c)
        if g is None:
            continue
        print("    {0x%04X, %d}," % (c, advances[min(g, metrics - 1)]))
    print("};")
    print("// clang-format on")
    print()
    print("}  // namespace qv")


main()
