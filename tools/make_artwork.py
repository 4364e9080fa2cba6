#!/usr/bin/env python3
"""Draws Orbiphon's badge and icons and writes them into resources/.

    resources/badge.bmp          76 x 83, 8-bit palette, uncompressed, on black
    resources/badge@Sx.png       the badge for a screen of S device pixels per pixel,
                                 round(76 S) x round(83 S), full colour, on black
    resources/MAINICON.ico       32 x 32, 16 colours with transparency mask
    resources/MAINICON.png       the same pixels, for the window icon
    resources/orbiphon.svg       the scalable icon
    resources/icons/orbiphon-N.png   RGBA icons for the desktop's icon theme

The picture is a silver arrowhead standing on a glossy purple disc. Every output
is rendered from the same shapes below; only the scale differs. Standard library
only, so it runs on any Debian python3:  python3 tools/make_artwork.py
"""

import math
import pathlib
import struct
import zlib

RESOURCES = pathlib.Path(__file__).resolve().parent.parent / "resources"

# Shapes, in the badge's own pixel grid (76 x 83, y down).
BADGE_W, BADGE_H = 76, 83

DISC_CX, DISC_CY = 38.0, 62.0
DISC_RX, DISC_RY = 35.0, 13.5
DISC_DEPTH = 5.0  # the disc's edge, seen below its face

ARROW_TIP = (38.0, 2.0)
ARROW_LEFT = (14.5, 61.0)
ARROW_NOTCH = (38.0, 46.0)
ARROW_RIGHT = (61.5, 61.0)

# Light comes from the upper left: a gloss on the disc's face (in units of its radii),
# a glint just inside the arrowhead's lit edge and the arrowhead's shadow on the disc.
GLOSS_U, GLOSS_V = -0.45, -0.35
GLOSS_RU, GLOSS_RV = 0.3, 0.4
GLINT_INSET = 1.1
SHADOW_CX, SHADOW_CY = 47.0, 63.5
SHADOW_RX, SHADOW_RY = 20.0, 5.0

# Ring gaps on the disc's face as (radius, width, depth), radii in units of the disc's;
# its polished rim starts at RIM_START.
RING_GAPS = ((0.58, 0.035, 0.18), (0.80, 0.025, 0.12))
RIM_START = 0.9
EDGE_HIGHLIGHT_U = -0.45  # where the disc's edge catches the light, left of centre

# Disc face: purple brushed metal with ring gaps, two sheen wedges and a bright rim.
FACE_STOPS = [
    (0.0, (34, 14, 78)),
    (0.45, (92, 48, 176)),
    (0.8, (150, 120, 232)),
    (1.0, (236, 228, 255)),
]
# Disc edge: a darker band, lit from the left like a polished cylinder.
EDGE_STOPS = [
    (0.0, (26, 8, 52)),
    (0.5, (88, 36, 140)),
    (0.75, (176, 140, 226)),
    (1.0, (70, 30, 120)),
]
# Arrowhead: the lit facet is bright silver, the other a lavender-grey in shade.
LIT_FACET_STOPS = [(0.0, (255, 255, 255)), (0.55, (214, 212, 230)), (1.0, (150, 146, 182))]
SHADED_FACET_STOPS = [(0.0, (168, 160, 204)), (0.6, (104, 92, 156)), (1.0, (58, 46, 104))]
OUTLINE = (36, 24, 72)

ICON_SIZES = (32, 48, 64, 128, 256)
# The scale factors desktops offer; a screen's own rendering keeps the badge sharp there.
BADGE_SCALES = (1.25, 1.5, 1.75, 2, 2.5, 3)


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def clamp(t, low=0.0, high=1.0):
    return low if t < low else high if t > high else t


def smoothstep(edge0, edge1, t):
    t = clamp((t - edge0) / (edge1 - edge0))
    return t * t * (3.0 - 2.0 * t)


def ramp(stops, t):
    """Colour at t along a gradient given as (position, colour) pairs."""
    t = clamp(t)
    for (p0, c0), (p1, c1) in zip(stops, stops[1:]):
        if t <= p1:
            return mix(c0, c1, (t - p0) / (p1 - p0))
    return stops[-1][1]


def edge_side(a, b, x, y):
    return (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])


def in_triangle(a, b, c, x, y):
    d1, d2, d3 = edge_side(a, b, x, y), edge_side(b, c, x, y), edge_side(c, a, x, y)
    return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)


def distance_to_segment(a, b, x, y):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = clamp(((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy))
    return math.hypot(x - a[0] - t * dx, y - a[1] - t * dy)


def disc_face(x, y):
    u = (x - DISC_CX) / DISC_RX
    v = (y - DISC_CY) / DISC_RY
    r = math.hypot(u, v)
    if r > 1.0:
        return None
    angle = math.atan2(v, u)
    sheen = max(0.0, math.cos(2.0 * (angle + 2.3))) ** 2  # brushed metal catches light in wedges
    level = 0.30 + 0.30 * (1.0 - v) * 0.5 + 0.22 * sheen * smoothstep(0.15, 0.6, r)
    level += 0.30 * math.exp(-(((u - GLOSS_U) / GLOSS_RU) ** 2 + ((v - GLOSS_V) / GLOSS_RV) ** 2))
    for radius, width, depth in RING_GAPS:  # as round a planet
        level -= depth * math.exp(-(((r - radius) / width) ** 2))
    level += 0.6 * smoothstep(RIM_START - 0.02, RIM_START + 0.08, r) * (0.75 - 0.35 * v)
    colour = ramp(FACE_STOPS, level)
    su = (x - SHADOW_CX) / SHADOW_RX
    sv = (y - SHADOW_CY) / SHADOW_RY
    shade = 1.0 - 0.45 * (1.0 - smoothstep(0.35, 1.0, math.hypot(su, sv)))
    return tuple(c * shade for c in colour)


def disc_edge(x, y):
    u = (x - DISC_CX) / DISC_RX
    if abs(u) >= 1.0:
        return None
    top = DISC_CY + DISC_RY * math.sqrt(1.0 - u * u)
    depth = (y - top) / DISC_DEPTH
    if depth < 0.0 or depth > 1.0:
        return None
    light = 0.5 + 0.5 * math.cos(min(math.pi, abs(u - EDGE_HIGHLIGHT_U) * 2.2))
    level = 0.15 + 0.75 * light * (1.0 - 0.35 * depth)
    return ramp(EDGE_STOPS, level)


def arrowhead(x, y):
    left = in_triangle(ARROW_TIP, ARROW_LEFT, ARROW_NOTCH, x, y)
    right = not left and in_triangle(ARROW_TIP, ARROW_NOTCH, ARROW_RIGHT, x, y)
    if not (left or right):
        return None
    height = (y - ARROW_TIP[1]) / (ARROW_LEFT[1] - ARROW_TIP[1])
    if left:
        colour = ramp(LIT_FACET_STOPS, height)
        # a fine glint along the lit outer edge
        inside_edge = distance_to_segment(ARROW_TIP, ARROW_LEFT, x, y)
        glint = math.exp(-(((inside_edge - GLINT_INSET) / 0.5) ** 2))
        colour = mix(colour, (255, 255, 255), 0.7 * glint)
    else:
        colour = ramp(SHADED_FACET_STOPS, height)
    # the wings' lower edges fall into shadow
    lower = min(
        distance_to_segment(ARROW_LEFT, ARROW_NOTCH, x, y),
        distance_to_segment(ARROW_NOTCH, ARROW_RIGHT, x, y),
    )
    colour = tuple(c * (0.72 + 0.28 * smoothstep(0.0, 2.0, lower)) for c in colour)
    # a dark outline keeps the silver apart from light backgrounds and from the disc
    outer = min(
        lower,
        distance_to_segment(ARROW_TIP, ARROW_LEFT, x, y),
        distance_to_segment(ARROW_RIGHT, ARROW_TIP, x, y),
    )
    return mix(OUTLINE, colour, smoothstep(0.35, 0.75, outer))


def paint(x, y):
    """Colour of the picture at a point, or None where it is transparent."""
    for layer in (arrowhead, disc_face, disc_edge):
        colour = layer(x, y)
        if colour is not None:
            return colour
    return None


def render(width, height, scale, samples, centred=True):
    """RGBA pixels (floats 0..255, alpha 0..1) of the picture scaled and centred on the
    canvas, or from its top left corner as the badge is drawn."""
    left = (width - BADGE_W * scale) / 2.0 if centred else 0.0
    top = (height - BADGE_H * scale) / 2.0 if centred else 0.0
    offsets = [(k + 0.5) / samples for k in range(samples)]
    count = samples * samples
    pixels = []
    for row in range(height):
        for column in range(width):
            r = g = b = covered = 0.0
            for dy in offsets:
                y = (row + dy - top) / scale
                for dx in offsets:
                    colour = paint((column + dx - left) / scale, y)
                    if colour is not None:
                        r += colour[0]
                        g += colour[1]
                        b += colour[2]
                        covered += 1.0
            if covered:
                pixels.append((r / covered, g / covered, b / covered, covered / count))
            else:
                pixels.append((0.0, 0.0, 0.0, 0.0))
    return pixels


def to_byte(value):
    return int(clamp(round(value), 0, 255))


def over_black(pixels):
    return [tuple(to_byte(c * a) for c in (r, g, b)) for r, g, b, a in pixels]


def median_cut(colours, count):
    """Palette of at most `count` colours covering a set of distinct colours.

    Each distinct colour counts once, so the few colours of the arrowhead's edges
    and highlights are not outvoted by the large areas of the disc.
    """

    def spread(box):
        ranges = [max(c[i] for c in box) - min(c[i] for c in box) for i in range(3)]
        return max(ranges) * len(box) ** 0.5, ranges.index(max(ranges))

    boxes = [sorted(colours)]
    while len(boxes) < count:
        splittable = [box for box in boxes if len(box) > 1]
        if not splittable:
            break
        box = max(splittable, key=lambda b: spread(b)[0])
        _, channel = spread(box)
        box.sort(key=lambda c: c[channel])
        boxes.remove(box)
        boxes += [box[: len(box) // 2], box[len(box) // 2 :]]
    return [tuple(to_byte(sum(c[i] for c in box) / len(box)) for i in range(3)) for box in boxes]


def nearest(palette, colour):
    return min(
        range(len(palette)),
        key=lambda i: sum((p - c) ** 2 for p, c in zip(palette[i], colour)),
    )


def quantise(colours, size, reserved=()):
    """Palette of exactly `size` entries (reserved ones first) and each colour's index in it."""
    distinct = set(colours) - set(reserved)
    palette = list(reserved) + median_cut(distinct, size - len(reserved))
    palette += [(0, 0, 0)] * (size - len(palette))
    lookup = {colour: nearest(palette, colour) for colour in set(colours)}
    return palette, [lookup[colour] for colour in colours]


def bitmap_info_header(width, height, bits, image_size, colours):
    pixels_per_metre = 3780  # 96 dpi
    return struct.pack(
        "<IiiHHIIiiII",
        40,
        width,
        height,
        1,
        bits,
        0,  # BI_RGB: uncompressed
        image_size,
        pixels_per_metre,
        pixels_per_metre,
        colours,
        colours,  # all of them important
    )


def palette_bytes(palette):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)


def bottom_up_rows(indices, width, height, pack_row):
    rows = []
    for row in range(height - 1, -1, -1):
        data = pack_row(indices[row * width : (row + 1) * width])
        rows.append(data + b"\0" * (-len(data) % 4))
    return b"".join(rows)


def write_bmp(path, width, height, palette, indices):
    pixels = bottom_up_rows(indices, width, height, bytes)
    header = bitmap_info_header(width, height, 8, len(pixels), len(palette))
    header += palette_bytes(palette)
    offset = 14 + len(header)
    file_header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    path.write_bytes(file_header + header + pixels)


def pack_nibbles(indices):
    return bytes((indices[i] << 4) | indices[i + 1] for i in range(0, len(indices), 2))


def pack_mask(transparent):
    data = bytearray((len(transparent) + 7) // 8)
    for i, hole in enumerate(transparent):
        if hole:
            data[i // 8] |= 0x80 >> (i % 8)
    return bytes(data)


def write_ico(path, size, palette, indices, transparent):
    colour_bits = bottom_up_rows(indices, size, size, pack_nibbles)
    mask_bits = bottom_up_rows(transparent, size, size, pack_mask)
    # An icon's bitmap height counts the colour image and the mask together.
    image = (
        bitmap_info_header(size, size * 2, 4, len(colour_bits) + len(mask_bits), len(palette))
        + palette_bytes(palette)
        + colour_bits
        + mask_bits
    )
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, len(palette), 0, 1, 4, len(image), 6 + 16)
    path.write_bytes(directory + entry + image)


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def write_png(path, width, height, pixels):
    """A PNG of byte tuples: RGB (colour type 2) or RGBA (colour type 6)."""
    channels = len(pixels[0])
    rows = bytearray()
    for row in range(height):
        rows.append(0)  # no filter
        for pixel in pixels[row * width : (row + 1) * width]:
            rows += bytes(pixel)
    header = struct.pack(">IIBBBBB", width, height, 8, 6 if channels == 4 else 2, 0, 0, 0)
    path.write_bytes(
        b"\x89PNG\r\n\x1a\n"
        + png_chunk(b"IHDR", header)
        + png_chunk(b"IDAT", zlib.compress(bytes(rows), 9))
        + png_chunk(b"IEND", b"")
    )


def rgba_bytes(pixels):
    return [(to_byte(r), to_byte(g), to_byte(b), to_byte(a * 255.0)) for r, g, b, a in pixels]


def icon_scale(size):
    return size / BADGE_H


def samples_for(size):
    return 8 if size <= 64 else 4


def make_badge():
    pixels = over_black(render(BADGE_W, BADGE_H, 1.0, 8))
    palette, indices = quantise(pixels, 256, reserved=((0, 0, 0),))
    write_bmp(RESOURCES / "badge.bmp", BADGE_W, BADGE_H, palette, indices)
    for scale in BADGE_SCALES:
        # Rounded half up, as Qt rounds the widget's size in device pixels.
        width, height = (math.floor(side * scale + 0.5) for side in (BADGE_W, BADGE_H))
        pixels = over_black(render(width, height, scale, 8, centred=False))
        write_png(RESOURCES / f"badge@{scale:g}x.png", width, height, pixels)


def make_main_icon():
    size = 32
    pixels = render(size, size, icon_scale(size), 8)
    # The mask is all or nothing, so edge pixels keep their own colour rather than
    # a dark fringe from a background that is not there.
    transparent = [a < 0.5 for *_, a in pixels]
    colours = [
        (0, 0, 0) if hole else tuple(to_byte(c) for c in (r, g, b))
        for (r, g, b, _), hole in zip(pixels, transparent)
    ]
    opaque = [c for c, hole in zip(colours, transparent) if not hole]
    palette, _ = quantise(opaque, 16, reserved=((0, 0, 0),))
    indices = [0 if hole else nearest(palette, c) for c, hole in zip(colours, transparent)]
    write_ico(RESOURCES / "MAINICON.ico", size, palette, indices, transparent)
    # Qt reads PNG without an image plugin, so the window icon starts faster.
    icon = [(0, 0, 0, 0) if hole else (*palette[i], 255) for i, hole in zip(indices, transparent)]
    write_png(RESOURCES / "MAINICON.png", size, size, icon)


def make_png_icons():
    folder = RESOURCES / "icons"
    folder.mkdir(exist_ok=True)
    for size in ICON_SIZES:
        pixels = render(size, size, icon_scale(size), samples_for(size))
        write_png(folder / f"orbiphon-{size}.png", size, size, rgba_bytes(pixels))


def svg_colour(colour):
    return "#%02x%02x%02x" % tuple(to_byte(c) for c in colour)


def svg_stops(stops):
    return "".join(
        f'<stop offset="{p:g}" stop-color="{svg_colour(c)}"/>' for p, c in stops
    )


def svg_points(*points):
    return " ".join(f"{x:g},{y:g}" for x, y in points)


def inset_edge(a, b, distance):
    """Most of the edge a-b, moved by `distance` to its left (inwards, for tip to left wing)."""
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    nx, ny = dy / length * distance, -dx / length * distance
    return tuple((a[0] + dx * t + nx, a[1] + dy * t + ny) for t in (0.12, 0.9))


def make_svg():
    """The same shapes as vector art, on a square canvas like the PNG icons."""
    side = BADGE_H
    shift = (side - BADGE_W) / 2.0
    tip, left, notch, right = ARROW_TIP, ARROW_LEFT, ARROW_NOTCH, ARROW_RIGHT
    edge_bottom = DISC_CY + DISC_DEPTH
    glint_from, glint_to = inset_edge(tip, left, GLINT_INSET)
    gloss_x, gloss_y = DISC_CX + GLOSS_U * DISC_RX, DISC_CY + GLOSS_V * DISC_RY
    highlight = (1.0 + EDGE_HIGHLIGHT_U) / 2.0
    edge_stops = [
        (0.0, EDGE_STOPS[1][1]),
        (highlight, EDGE_STOPS[2][1]),
        (2.0 * highlight, EDGE_STOPS[1][1]),
        (1.0, EDGE_STOPS[0][1]),
    ]
    # the ring gaps as thin dark lines, about as wide and as dark as the raster's shading
    gaps = "\n".join(
        f'    <ellipse cx="{DISC_CX:g}" cy="{DISC_CY:g}" rx="{DISC_RX * radius:g}" '
        f'ry="{DISC_RY * radius:g}" fill="none" stroke="{svg_colour(FACE_STOPS[0][1])}" '
        f'stroke-opacity="{depth * 2.8:g}" stroke-width="{width * DISC_RX * 0.7:g}"/>'
        for radius, width, depth in RING_GAPS
    )
    svg = f"""<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 {side} {side}">
  <title>Orbiphon</title>
  <defs>
    <linearGradient id="edge" x1="0" y1="0" x2="1" y2="0">{svg_stops(edge_stops)}</linearGradient>
    <radialGradient id="face" cx="0.4" cy="0.3" r="0.75">{svg_stops([(0.0, FACE_STOPS[2][1]), (0.55, FACE_STOPS[1][1]), (1.0, FACE_STOPS[0][1])])}</radialGradient>
    <linearGradient id="rim" x1="0" y1="0" x2="0" y2="1">{svg_stops([(0.0, FACE_STOPS[3][1]), (1.0, FACE_STOPS[2][1])])}</linearGradient>
    <radialGradient id="gloss"><stop offset="0" stop-color="{svg_colour(FACE_STOPS[2][1])}" stop-opacity="0.8"/><stop offset="1" stop-color="{svg_colour(FACE_STOPS[2][1])}" stop-opacity="0"/></radialGradient>
    <radialGradient id="shadow"><stop offset="0.35" stop-opacity="0.45"/><stop offset="1" stop-opacity="0"/></radialGradient>
    <linearGradient id="lit" x1="0" y1="{tip[1]}" x2="0" y2="{left[1]}" gradientUnits="userSpaceOnUse">{svg_stops(LIT_FACET_STOPS)}</linearGradient>
    <linearGradient id="shaded" x1="0" y1="{tip[1]}" x2="0" y2="{left[1]}" gradientUnits="userSpaceOnUse">{svg_stops(SHADED_FACET_STOPS)}</linearGradient>
    <clipPath id="face-clip"><ellipse cx="{DISC_CX:g}" cy="{DISC_CY:g}" rx="{DISC_RX:g}" ry="{DISC_RY:g}"/></clipPath>
  </defs>
  <g transform="translate({shift:g} 0)">
    <path fill="url(#edge)" d="M{DISC_CX - DISC_RX:g},{DISC_CY:g} v{DISC_DEPTH:g} A{DISC_RX:g},{DISC_RY:g} 0 0 0 {DISC_CX + DISC_RX:g},{edge_bottom:g} v{-DISC_DEPTH:g} Z"/>
    <ellipse cx="{DISC_CX:g}" cy="{DISC_CY:g}" rx="{DISC_RX:g}" ry="{DISC_RY:g}" fill="url(#rim)"/>
    <ellipse cx="{DISC_CX:g}" cy="{DISC_CY:g}" rx="{DISC_RX * (RIM_START + 0.04):g}" ry="{DISC_RY * (RIM_START + 0.04):g}" fill="url(#face)"/>
{gaps}
    <g clip-path="url(#face-clip)">
      <ellipse cx="{gloss_x:g}" cy="{gloss_y:g}" rx="{2 * GLOSS_RU * DISC_RX:g}" ry="{2 * GLOSS_RV * DISC_RY:g}" fill="url(#gloss)"/>
      <ellipse cx="{SHADOW_CX:g}" cy="{SHADOW_CY:g}" rx="{SHADOW_RX:g}" ry="{SHADOW_RY:g}" fill="url(#shadow)"/>
    </g>
    <polygon fill="url(#lit)" points="{svg_points(tip, left, notch)}"/>
    <polygon fill="url(#shaded)" points="{svg_points(tip, notch, right)}"/>
    <line x1="{glint_from[0]:g}" y1="{glint_from[1]:g}" x2="{glint_to[0]:g}" y2="{glint_to[1]:g}" stroke="#ffffff" stroke-opacity="0.7" stroke-width="0.8" stroke-linecap="round"/>
    <polygon fill="none" stroke="{svg_colour(OUTLINE)}" stroke-width="0.7" stroke-linejoin="round" points="{svg_points(tip, left, notch, right)}"/>
  </g>
</svg>
"""
    (RESOURCES / "orbiphon.svg").write_text(svg)


def main():
    make_badge()
    make_main_icon()
    make_png_icons()
    make_svg()


if __name__ == "__main__":
    main()
