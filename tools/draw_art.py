#!/usr/bin/env python3
"""Draws the mascot (a scalloped yellow sun with two eyes), the application icon and the
tray icon pixels. Standard library only: shapes are signed-distance functions, pixels on an
edge are supersampled, PNGs are written with zlib + struct.

Run from anywhere: python3 tools/draw_art.py  (writes desktop/public/ and icons/).
"""

import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Shape of the sun in unit coordinates (the disc fits in radius 1).
LOBES = 8
LOBE_RING = 0.70  # distance of the lobe centres from the middle
LOBE_RADIUS = 0.30
CORE_RADIUS = 0.74
SMOOTH = 0.05  # rounds the valleys between lobes a little

SUN_LIGHT = (255, 229, 102)
SUN_DEEP = (255, 186, 20)
SUN_RIM = (238, 152, 0)
EYE = (58, 40, 28)
WHITE = (255, 255, 255)


def smin(a, b, k):
    h = max(k - abs(a - b), 0.0) / k
    return min(a, b) - h * h * k * 0.25


def sun_sdf(x, y):
    r = math.hypot(x, y)
    a = math.atan2(y, x) + math.pi / 2  # a lobe points straight up
    step = 2 * math.pi / LOBES
    a = abs(((a + step / 2) % step) - step / 2)
    px, py = r * math.cos(a), r * math.sin(a)
    d1 = math.hypot(px - LOBE_RING, py) - LOBE_RADIUS
    d2 = math.hypot(px - LOBE_RING * math.cos(step), py - LOBE_RING * math.sin(step)) - LOBE_RADIUS
    d = smin(d1, d2, SMOOTH)
    return smin(d, r - CORE_RADIUS, SMOOTH)


def ellipse_sdf(x, y, cx, cy, ax, ay):
    return (math.hypot((x - cx) / ax, (y - cy) / ay) - 1.0) * min(ax, ay)


def circle_sdf(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def arc_sdf(x, y, cx, cy, r, a0, a1, thick):
    """A stroked arc of the circle (cx, cy, r) between angles a0..a1 (y grows downwards)."""
    a = math.atan2(y - cy, x - cx)
    if a0 <= a <= a1:
        return abs(math.hypot(x - cx, y - cy) - r) - thick / 2
    e0 = (cx + r * math.cos(a0), cy + r * math.sin(a0))
    e1 = (cx + r * math.cos(a1), cy + r * math.sin(a1))
    return min(math.hypot(x - e0[0], y - e0[1]), math.hypot(x - e1[0], y - e1[1])) - thick / 2


def round_box_sdf(x, y, half, radius):
    qx, qy = abs(x) - half + radius, abs(y) - half + radius
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius


EYE_X, EYE_Y = 0.27, -0.06


def eye_layers(blink):
    """(sdf, colour) pairs for the eyes in sun coordinates."""
    layers = []
    for side in (-1, 1):
        ex = side * EYE_X
        if blink:
            # Closed eyes: a soft downward curve.
            layers.append((lambda x, y, ex=ex: arc_sdf(x, y, ex, EYE_Y - 0.03, 0.095,
                                                        math.radians(25), math.radians(155),
                                                        0.058), EYE))
        else:
            layers.append((lambda x, y, ex=ex: ellipse_sdf(x, y, ex, EYE_Y, 0.085, 0.125), EYE))
            layers.append((lambda x, y, ex=ex: circle_sdf(x, y, ex + 0.028, EYE_Y - 0.05, 0.032),
                           WHITE))
    return layers


def lerp(c0, c1, t):
    t = min(max(t, 0.0), 1.0)
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(3))


def coverage(sdf, x, y, px):
    """Area of the pixel centred at (x, y) of size px inside sdf < 0."""
    d = sdf(x, y)
    if d > px:
        return 0.0
    if d < -px:
        return 1.0
    n = 4
    inside = 0
    for j in range(n):
        for i in range(n):
            if sdf(x + ((i + 0.5) / n - 0.5) * px, y + ((j + 0.5) / n - 0.5) * px) < 0:
                inside += 1
    return inside / (n * n)


def over(dst, colour, alpha):
    """Source-over in premultiplied form; dst is [r, g, b, a] premultiplied 0..1."""
    k = 1 - alpha
    dst[0] = colour[0] / 255 * alpha + dst[0] * k
    dst[1] = colour[1] / 255 * alpha + dst[1] * k
    dst[2] = colour[2] / 255 * alpha + dst[2] * k
    dst[3] = alpha + dst[3] * k


def sun_pixel(dst, x, y, px, blink):
    """Paints the sun (unit coordinates) into dst."""
    c = coverage(sun_sdf, x, y, px)
    if c <= 0:
        return
    d = sun_sdf(x, y)
    # Warm radial shading, lighter towards the upper left, and a deeper rim.
    t = math.hypot(x + 0.25, y + 0.3) / 1.25
    fill = lerp(SUN_LIGHT, SUN_DEEP, t)
    rim = min(max((d + 0.055) / 0.03, 0.0), 1.0)
    fill = lerp(fill, SUN_RIM, rim)
    over(dst, fill, c)
    for sdf, colour in eye_layers(blink):
        ce = coverage(sdf, x, y, px)
        if ce > 0:
            over(dst, colour, ce)


def render_mascot(size, blink):
    rows = []
    scale = 0.96  # a little room for the soft edge
    px = 2.0 / size / scale
    for j in range(size):
        row = []
        y = ((j + 0.5) / size * 2 - 1) / scale
        for i in range(size):
            x = ((i + 0.5) / size * 2 - 1) / scale
            dst = [0.0, 0.0, 0.0, 0.0]
            if x * x + y * y < 1.1:
                sun_pixel(dst, x, y, px, blink)
            row.append(dst)
        rows.append(row)
    return rows


TILE_HALF = 0.84
TILE_RADIUS = 0.36
TILE_TOP = (255, 253, 246)
TILE_BOTTOM = (255, 240, 208)
TILE_EDGE = (236, 214, 170)
SUN_IN_TILE = 0.6


def render_icon(size):
    rows = []
    px = 2.0 / size
    for j in range(size):
        row = []
        y = (j + 0.5) / size * 2 - 1
        for i in range(size):
            x = (i + 0.5) / size * 2 - 1
            dst = [0.0, 0.0, 0.0, 0.0]
            tile = lambda u, v: round_box_sdf(u, v, TILE_HALF, TILE_RADIUS)
            c = coverage(tile, x, y, px)
            if c > 0:
                fill = lerp(TILE_TOP, TILE_BOTTOM, (y + TILE_HALF) / (2 * TILE_HALF))
                edge = min(max((tile(x, y) + 0.02) / 0.015, 0.0), 1.0)
                over(dst, lerp(fill, TILE_EDGE, edge), c)
                # Soft shadow of the sun on the tile.
                sx, sy = x / SUN_IN_TILE, (y - 0.035) / SUN_IN_TILE
                ds = sun_sdf(sx, sy)
                shade = 0.16 * (1 - min(max((ds + 0.02) / 0.16, 0.0), 1.0))
                if shade > 0:
                    over(dst, (170, 110, 20), shade * c)
                sun_pixel(dst, x / SUN_IN_TILE, y / SUN_IN_TILE, px / SUN_IN_TILE, False)
            row.append(dst)
        rows.append(row)
    return rows


def to_rgba_bytes(rows):
    out = bytearray()
    for row in rows:
        for r, g, b, a in row:
            if a <= 0:
                out += b"\0\0\0\0"
                continue
            out += bytes((round(min(r / a, 1) * 255), round(min(g / a, 1) * 255),
                          round(min(b / a, 1) * 255), round(min(a, 1) * 255)))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(rgba, width, height):
    """Per-row filter choice by the smallest sum of absolute values."""
    stride = width * 4
    out = bytearray()
    prev = bytes(stride)
    for j in range(height):
        cur = rgba[j * stride:(j + 1) * stride]
        best = None
        for ftype in (0, 1, 2, 4):
            f = bytearray(stride)
            for i in range(stride):
                left = cur[i - 4] if i >= 4 else 0
                up = prev[i]
                if ftype == 0:
                    v = cur[i]
                elif ftype == 1:
                    v = cur[i] - left
                elif ftype == 2:
                    v = cur[i] - up
                else:
                    ul = prev[i - 4] if i >= 4 else 0
                    v = cur[i] - paeth(left, up, ul)
                f[i] = v & 0xFF
            score = sum(v if v < 128 else 256 - v for v in f)
            if best is None or score < best[0]:
                best = (score, ftype, f)
        out.append(best[1])
        out += best[2]
        prev = cur
    return bytes(out)


def png_bytes(rgba, width, height):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # RGBA, not interlaced
    idat = zlib.compress(filter_rows(rgba, width, height), 9)  # one IDAT chunk
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", idat) + chunk(b"IEND", b"")


def icns_bytes(entries):
    body = b"".join(kind + struct.pack(">I", len(data) + 8) + data for kind, data in entries)
    return b"icns" + struct.pack(">I", len(body) + 8) + body


def ico_bytes(pngs):
    """pngs: list of (size, png bytes); ICO entries may hold PNG data directly."""
    header = struct.pack("<HHH", 0, 1, len(pngs))
    offset = 6 + 16 * len(pngs)
    table, data = b"", b""
    for size, png in pngs:
        dim = 0 if size >= 256 else size
        table += struct.pack("<BBBBHHII", dim, dim, 0, 0, 1, 32, len(png), offset + len(data))
        data += png
    return header + table + data


TRAY = 22
TRAY_SUN_RADIUS = 10.05  # pixels; lobe tips just inside the 22 px square, body about 18 px
TRAY_EYE_COLUMNS = (8, 13)
TRAY_EYE_ROWS = (8, 9, 10)
TRAY_COLOURS = ((255, 214, 64), (245, 166, 0))


def tray_pixels():
    """22 x 22 straight RGBA: the sun with two transparent eye slots."""
    out = bytearray()
    centre = TRAY / 2
    px = 1.0 / TRAY_SUN_RADIUS
    for j in range(TRAY):
        for i in range(TRAY):
            x = (i + 0.5 - centre) / TRAY_SUN_RADIUS
            y = (j + 0.5 - centre) / TRAY_SUN_RADIUS
            a = coverage(sun_sdf, x, y, px)
            if i in TRAY_EYE_COLUMNS and j in TRAY_EYE_ROWS:
                a = 0.0
            alpha = round(a * 255)
            if alpha == 0:
                out += b"\0\0\0\0"
                continue
            r, g, b = lerp(*TRAY_COLOURS, math.hypot(x, y))
            out += bytes((round(r), round(g), round(b), alpha))
    return bytes(out)


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)
    print(f"{path}: {len(data)} bytes")


def main():
    for blink in (False, True):
        name = "tolvane-mascot-blink" if blink else "tolvane-mascot"
        for size, suffix in ((256, ""), (512, "@2x")):
            rgba = to_rgba_bytes(render_mascot(size, blink))
            write(f"desktop/public/{name}{suffix}.png", png_bytes(rgba, size, size))

    icons = {}
    for size in (16, 32, 128, 256, 512):
        icons[size] = png_bytes(to_rgba_bytes(render_icon(size)), size, size)
    write("icons/icon.png", icons[512])
    write("icons/icon.icns", icns_bytes([(b"ic07", icons[128]), (b"ic08", icons[256]),
                                         (b"ic09", icons[512])]))
    write("icons/icon.ico", ico_bytes([(16, icons[16]), (32, icons[32]), (256, icons[256])]))

    tray = tray_pixels()
    assert len(tray) == TRAY * TRAY * 4
    write("icons/tray-icon.rgba", tray)
    clear = sum(1 for k in range(3, len(tray), 4) if tray[k] == 0)
    print(f"tray: {clear} of {TRAY * TRAY} pixels fully transparent")
    # A PNG of the tray pixels, only to look at while drawing (not installed).
    preview = os.environ.get("TRAY_PREVIEW")
    if preview:
        with open(preview, "wb") as f:
            f.write(png_bytes(tray, TRAY, TRAY))


if __name__ == "__main__":
    main()
