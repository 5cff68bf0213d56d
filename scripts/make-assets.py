#!/usr/bin/python3
"""Draws the pictures that ship beside Varlow, and a contact sheet to judge them by.

Run by hand from anywhere after changing a design, then commit what changed:

    scripts/make-assets.py [--sheet FILE]

Writes install/files/*.jpg, the ten GIF button pictures of every skin under
install/skins/<Skin>/, the getting-started picture windows/dialogstart.png, and one
PNG contact sheet (default: build/contact-sheet.png, which is not shipped). The local
pages in install/files/*.htm are written by hand and only referenced here.

Needs the Debian packages python3-pil, python3-numpy, fonts-dejavu-core and
fonts-liberation. Output is deterministic: every random texture has a fixed seed.
"""

import argparse
import colorsys
import math
import os
from dataclasses import dataclass

import numpy as np
from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FILES = os.path.join(ROOT, "install", "files")
SKINS = os.path.join(ROOT, "install", "skins")
DIALOG_PICTURE = os.path.join(ROOT, "windows", "dialogstart.png")

SS = 4  # every shape is drawn this many times larger and scaled down, for smooth edges

FONT_DIR = "/usr/share/fonts/truetype"
FONTS = {
    "sans": "dejavu/DejaVuSans.ttf",
    "sans-bold": "dejavu/DejaVuSans-Bold.ttf",
    "arial-bold": "liberation/LiberationSans-Bold.ttf",
}

# Brand colours shared by the logo, the stand-by pictures and the getting-started picture.
NAVY_TOP = (22, 34, 58)
NAVY_BOTTOM = (8, 12, 24)
AMBER = (242, 168, 48)
AMBER_DARK = (196, 112, 20)


def font(name, px):
    return ImageFont.truetype(os.path.join(FONT_DIR, FONTS[name]), int(round(px)))


def rgb(hex_text):
    hex_text = hex_text.lstrip("#")
    return tuple(int(hex_text[i : i + 2], 16) for i in (0, 2, 4))


def from_colour_number(number):
    """Windows colour numbers hold blue in the high byte and red in the low byte."""
    return (number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF)


# ---------------------------------------------------------------------------------------
# numpy helpers: gradients, noise, masks


def to_image(array):
    """float array (h, w, 3) or (h, w, 4) in 0..255 to a PIL image."""
    array = np.clip(array, 0, 255).astype(np.uint8)
    return Image.fromarray(array, "RGBA" if array.shape[2] == 4 else "RGB")


def ramp(t, stops):
    """Colour of each value of t (0..1) along gradient stops [(pos, (r, g, b)), ...]."""
    positions = [p for p, _ in stops]
    out = np.zeros(t.shape + (3,))
    for channel in range(3):
        out[..., channel] = np.interp(t, positions, [c[channel] for _, c in stops])
    return out


def grid(w, h):
    y, x = np.mgrid[0:h, 0:w].astype(float)
    return (x + 0.5) / w, (y + 0.5) / h


def smooth_noise(w, h, cell, seed):
    """Isotropic smooth noise in about 0..1 with features about `cell` pixels across.

    White noise on a grid a quarter of a feature apart, blurred there with a Gaussian so
    that no trace of the grid's rows and columns is left, then scaled up."""
    rng = np.random.RandomState(seed)
    step = max(cell / 4.0, 1.0)
    gw, gh = int(w / step) + 14, int(h / step) + 14
    coarse = rng.random_sample((gh, gw))
    taps = np.arange(-6, 7)
    kernel = np.exp(-0.5 * (taps / 1.7) ** 2)
    kernel /= kernel.sum()
    coarse = np.apply_along_axis(lambda row: np.convolve(row, kernel, mode="same"), 1, coarse)
    coarse = np.apply_along_axis(lambda col: np.convolve(col, kernel, mode="same"), 0, coarse)
    coarse = coarse[6:-6, 6:-6]
    coarse = (coarse - coarse.mean()) / (coarse.std() + 1e-9) * 0.17 + 0.5
    size = (int(math.ceil(coarse.shape[1] * step)), int(math.ceil(coarse.shape[0] * step)))
    fine = Image.fromarray(coarse.astype(np.float32), "F").resize(size, Image.BICUBIC)
    return np.clip(np.asarray(fine, dtype=float)[:h, :w], 0.0, 1.0)


def fractal_noise(w, h, cell, octaves, seed):
    total, weight, amplitude = np.zeros((h, w)), 0.0, 1.0
    for octave in range(octaves):
        total += amplitude * smooth_noise(w, h, max(cell / 2**octave, 1.5), seed + octave)
        weight += amplitude
        amplitude *= 0.5
    return total / weight


def grain(shape, amount, seed):
    """Fine noise that keeps smooth gradients from banding in 8-bit pictures."""
    return np.random.RandomState(seed).normal(0.0, amount, shape)


def blur(image, radius):
    return image.filter(ImageFilter.GaussianBlur(radius))


def mask_array(mask):
    return np.asarray(mask, dtype=float) / 255.0


# ---------------------------------------------------------------------------------------
# drawing helpers at SS times the final size


def rounded_mask(size, box, radius):
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, radius=radius, fill=255)
    return mask


def shrink(image, size):
    return image.resize(size, Image.LANCZOS)


def text_width(text, fnt, tracking):
    return sum(fnt.getlength(ch) for ch in text) + tracking * (len(text) - 1)


def draw_text(draw, centre, text, fnt, fill, tracking=0.0):
    """Draws text centred on `centre`, optical centre of capitals, with letter spacing."""
    x = centre[0] - text_width(text, fnt, tracking) / 2
    top, bottom = fnt.getbbox("H")[1], fnt.getbbox("H")[3]
    y = centre[1] - (top + bottom) / 2
    for ch in text:
        draw.text((x, y), ch, font=fnt, fill=fill)
        x += fnt.getlength(ch) + tracking


def glyph_layer(size, paint):
    """A white-on-transparent layer of the shapes that `paint(draw)` draws, as a mask."""
    layer = Image.new("L", size, 0)
    paint(ImageDraw.Draw(layer))
    return layer


def solid(size, colour, mask):
    layer = Image.new("RGBA", size, tuple(colour) + (255,))
    layer.putalpha(mask)
    return layer


def with_opacity(mask, opacity):
    return mask.point(lambda v: int(v * opacity))


# ---------------------------------------------------------------------------------------
# button icons (drawn at SS scale into a mask)


def icon_notes(draw, cx, cy, s):
    """Two beamed quavers, the mode button's sign."""
    head_w, head_h = 0.42 * s, 0.30 * s
    stem_w = 0.10 * s
    left_stem, right_stem = cx - 0.39 * s, cx + 0.25 * s
    beam_left_top, beam_right_top, beam_h = cy - 0.46 * s, cy - 0.56 * s, 0.20 * s
    for stem_x, stem_top in ((left_stem, beam_left_top), (right_stem, beam_right_top)):
        hx, hy = stem_x + stem_w - head_w / 2, cy + 0.30 * s
        draw.ellipse((hx - head_w / 2, hy - head_h / 2, hx + head_w / 2, hy + head_h / 2), fill=255)
        draw.rectangle((stem_x, stem_top, stem_x + stem_w, hy), fill=255)
    right = right_stem + stem_w
    draw.polygon([(left_stem, beam_left_top), (right, beam_right_top), (right, beam_right_top + beam_h),
                  (left_stem, beam_left_top + beam_h)], fill=255)


def icon_gear(draw, cx, cy, s):
    """An eight-toothed gear, the options button's sign."""
    outer, root, hole = 0.50 * s, 0.36 * s, 0.15 * s
    points = []
    teeth = 8
    for i in range(teeth * 4):
        angle = 2 * math.pi * (i - 0.5) / (teeth * 4)
        radius = outer if i % 4 in (0, 1) else root
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    draw.polygon(points, fill=255)
    draw.ellipse((cx - root, cy - root, cx + root, cy + root), fill=255)
    draw.ellipse((cx - hole, cy - hole, cx + hole, cy + hole), fill=0)


def icon_chevrons(draw, cx, cy, s, pointing_left):
    """Two solid arrow heads pointing the way the page turns."""
    sign = -1 if pointing_left else 1
    for offset in (-0.27 * s, 0.27 * s):
        tip = cx + offset + sign * 0.30 * s
        back = cx + offset - sign * 0.30 * s
        draw.polygon([(tip, cy), (back, cy - 0.42 * s), (back, cy + 0.42 * s)], fill=255)


# ---------------------------------------------------------------------------------------
# skins


@dataclass
class Look:
    fill: list  # vertical gradient stops, top (0) to bottom (1)
    ink: tuple  # text and sign colour
    border: tuple = None
    gloss: float = 0.0  # opacity of the white sheen on the upper half
    glow: tuple = None  # inner glow colour (the "-dn" pictures glow)
    glow_width: float = 3.0
    shadow: tuple = None  # (colour, dx, dy) under the ink, in final pixels
    outline: tuple = None  # colour of a one-pixel ring round the ink
    rim: float = 0.0  # rainbow only: width of the coloured ring, in final pixels


@dataclass
class Skin:
    folder: str
    panel: tuple  # the panel colour the skin is designed on (also its GIF matte)
    shape: str  # "round" (rounded rectangle) or "pill" (fully round ends)
    radius: float
    up: Look
    down: Look
    texture: str = None  # "brushed", "rainbow", "fire", "baseline", "slime"
    font: str = "sans-bold"
    text_px: float = 11.5
    tracking: float = 1.6


BUTTONS = [  # file stem, width, height; "-up" is the look at rest, "-dn" under the mouse
    ("mode", 150, 30),
    ("options", 150, 30),
    ("left", 75, 30),
    ("right", 75, 30),
    ("q", 30, 30),
]

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)


def skin_list():
    shade = lambda colour: (colour, 0, 1)  # a one-pixel drop shadow under the ink
    return [
        Skin("Default", from_colour_number(11534336), "round", 7,
             Look([(0, rgb("f4f7fb")), (0.5, rgb("d5deea")), (0.52, rgb("c3cfdf")), (1, rgb("a8b8cd"))],
                  rgb("17305a"), border=rgb("2b3f63"), gloss=0.35, shadow=(WHITE, 0, 1)),
             Look([(0, rgb("ffffff")), (0.5, rgb("e8f1fc")), (0.52, rgb("d6e6fa")), (1, rgb("b9d3f3"))],
                  rgb("0b3d91"), border=rgb("1d4f9c"), gloss=0.45, glow=rgb("ffc861"), glow_width=3,
                  shadow=(WHITE, 0, 1))),
        Skin("Black-Vista", BLACK, "round", 5,
             Look([(0, rgb("4a4d52")), (0.48, rgb("26282c")), (0.52, rgb("0c0d0f")), (1, rgb("17191c"))],
                  rgb("e9edf2"), border=rgb("5a5f66"), gloss=0.18, shadow=shade(BLACK)),
             Look([(0, rgb("4d6a86")), (0.48, rgb("22364d")), (0.52, rgb("0b1a2c")), (1, rgb("1b5d9c"))],
                  WHITE, border=rgb("69b4ff"), gloss=0.22, glow=rgb("3fa9ff"), glow_width=5,
                  shadow=shade(BLACK))),
        Skin("Base-Line", from_colour_number(11299084), "round", 2,
             Look([(0, rgb("0f2333")), (1, rgb("0a1824"))], rgb("c9d6e0")),
             Look([(0, rgb("1b3850")), (1, rgb("12283a"))], WHITE, glow=rgb("7fe3ff"), glow_width=2.5),
             texture="baseline", font="arial-bold", text_px=12, tracking=2.4),
        Skin("Metal-Bar", from_colour_number(11053224), "round", 2.5,
             Look([(0, rgb("e6e8ea")), (0.5, rgb("c4c7cb")), (1, rgb("9a9ea4"))], rgb("2a2c30"),
                  border=rgb("55595f"), shadow=(rgb("f4f5f6"), 0, 1)),
             Look([(0, rgb("f7f8f9")), (0.5, rgb("dcdfe3")), (1, rgb("b7bcc3"))], rgb("400040"),
                  border=rgb("4b3b56"), glow=rgb("ffffff"), glow_width=3, shadow=(WHITE, 0, 1)),
             texture="brushed"),
        Skin("Grey-Face", rgb("45484d"), "round", 4,
             Look([(0, rgb("a3a6ab")), (1, rgb("8e9197"))], rgb("1f2125"), border=rgb("2f3236"),
                  shadow=(rgb("b8bbbf"), 0, 1)),
             Look([(0, rgb("cfd2d6")), (1, rgb("b9bcc1"))], rgb("0d0e10"), border=rgb("2f3236"),
                  glow=WHITE, glow_width=3, shadow=(rgb("e3e5e8"), 0, 1)),
             font="arial-bold", text_px=12.5, tracking=1.2),
        Skin("Warm", rgb("4a2716"), "pill", 0,
             Look([(0, rgb("ffd38a")), (0.5, rgb("f7a948")), (1, rgb("d9731f"))], rgb("4a2107"),
                  border=rgb("8a3f0e"), gloss=0.30, shadow=(rgb("ffe2b0"), 0, 1)),
             Look([(0, rgb("fff0b8")), (0.5, rgb("ffc95e")), (1, rgb("ff9a2e"))], rgb("3b1600"),
                  border=rgb("a24c10"), gloss=0.35, glow=rgb("fff6d8"), glow_width=4,
                  shadow=(rgb("fff2cc"), 0, 1))),
        Skin("Rainbow", rgb("222228"), "pill", 0,
             Look([(0, rgb("3c3c46")), (0.5, rgb("23232b")), (1, rgb("15151b"))], WHITE, gloss=0.16,
                  shadow=shade(BLACK), rim=2.2),
             Look([(0, rgb("4a4a58")), (0.5, rgb("2c2c38")), (1, rgb("1c1c26"))], WHITE, gloss=0.20,
                  glow=WHITE, glow_width=5, shadow=shade(BLACK), rim=3.2),
             texture="rainbow"),
        Skin("Clear-Blue", rgb("1d4a73"), "round", 8,
             Look([(0, rgb("e3f6ff")), (0.5, rgb("9fdcfb")), (0.52, rgb("7ccbf5")), (1, rgb("53b5ee"))],
                  rgb("07365e"), border=rgb("1c6aa6"), gloss=0.45, shadow=(rgb("d7f2ff"), 0, 1)),
             Look([(0, rgb("f5fcff")), (0.5, rgb("c4ecff")), (0.52, rgb("a4e1ff")), (1, rgb("7fd3ff"))],
                  rgb("002a52"), border=rgb("1f80c8"), gloss=0.55, glow=WHITE, glow_width=4,
                  shadow=(rgb("e6f8ff"), 0, 1))),
        Skin("Red-Fire", from_colour_number(268390), "round", 3,
             Look([(0, rgb("f58a34")), (0.45, rgb("c92f17")), (1, rgb("640a05"))], rgb("ffe27a"),
                  border=rgb("3a0603"), outline=rgb("4a0804")),
             Look([(0, rgb("ffc45e")), (0.45, rgb("f25a1c")), (1, rgb("a0160a"))], rgb("fff7cf"),
                  border=rgb("5a0a04"), glow=rgb("ffd24a"), glow_width=4, outline=rgb("5a0c04")),
             texture="fire"),
        Skin("Purple", rgb("2b1744"), "pill", 0,
             Look([(0, rgb("a57ad8")), (0.5, rgb("7446b0")), (1, rgb("4d2387"))], rgb("f6eeff"),
                  border=rgb("2a0f4d"), gloss=0.28, shadow=shade(rgb("2e1154"))),
             Look([(0, rgb("cfa8ff")), (0.5, rgb("9b62e6")), (1, rgb("6f35bf"))], WHITE,
                  border=rgb("3a1568"), gloss=0.32, glow=rgb("ffb8f2"), glow_width=4,
                  shadow=shade(rgb("3a1568")))),
        Skin("Chrome", rgb("3a3f47"), "round", 5,
             Look([(0, rgb("fbfcfd")), (0.46, rgb("cdd2d8")), (0.50, rgb("7d848e")), (0.56, rgb("9aa1ab")),
                   (1, rgb("e8ebef"))], rgb("121417"), border=rgb("2c3036"), shadow=(WHITE, 0, 1)),
             Look([(0, rgb("ffffff")), (0.46, rgb("dcebf9")), (0.50, rgb("7f9ab6")), (0.56, rgb("a6c0da")),
                   (1, rgb("f2f8ff"))], rgb("0a3a70"), border=rgb("27496f"), glow=WHITE, glow_width=3,
                  shadow=(WHITE, 0, 1))),
        Skin("Green-Thing", rgb("15361f"), "pill", 0,
             Look([(0, rgb("b6ec6e")), (0.5, rgb("72c53b")), (1, rgb("2f8a22"))], rgb("0c2e0a"),
                  border=rgb("123d0f"), gloss=0.32, shadow=(rgb("c9f597"), 0, 1)),
             Look([(0, rgb("e4ff9a")), (0.5, rgb("a6f04c")), (1, rgb("4fbf2a"))], rgb("082606"),
                  border=rgb("1b5a12"), gloss=0.38, glow=rgb("f2ffb0"), glow_width=4,
                  shadow=(rgb("efffc6"), 0, 1)),
             texture="slime"),
    ]


def shape_box(skin, w, h):
    """The button outline inside its w x h picture (at SS scale) and its corner radius."""
    inset = 0.5 * SS
    box = (inset, inset, w * SS - inset - 1, h * SS - inset - 1)
    if skin.shape == "pill":
        radius = (box[3] - box[1]) / 2
    else:
        radius = skin.radius * SS
    return box, radius


def rainbow_layer(size):
    """The colours of the spectrum from left to right, fully opaque."""
    w, h = size
    x, y = grid(w, h)
    hue = (x * 0.83) % 1.0
    spectrum = np.stack(np.vectorize(lambda v: colorsys.hsv_to_rgb(v, 0.85, 1.0))(hue), axis=-1) * 255
    spectrum = spectrum * (1.0 - 0.25 * y[:, :, None])
    return to_image(np.dstack([spectrum, np.full((h, w), 255.0)]))


def fill_layer(skin, look, size, mask, seed):
    w, h = size
    _, y = grid(w, h)
    colour = ramp(y, look.fill)
    if skin.texture == "brushed":
        streaks = smooth_noise(w // 24 + 4, h, 1.0, seed)
        streaks = np.asarray(Image.fromarray(streaks.astype(np.float32), "F").resize((w, h), Image.BILINEAR))
        colour = colour + (streaks[:, :, None] - 0.5) * 26
    elif skin.texture == "fire":
        flames = fractal_noise(w, h, h * 0.45, 3, seed)
        lift = np.clip((1 - y) * 1.6 - 0.4 + (flames - 0.5) * 1.4, 0, 1)[:, :, None]
        colour = colour * (1 - 0.30 * lift) + np.array(rgb("ffd25a")) * 0.30 * lift
    elif skin.texture == "slime":
        bubbles = fractal_noise(w, h, h * 0.35, 2, seed)
        colour = colour * (0.92 + 0.16 * bubbles[:, :, None])
    layer = to_image(np.dstack([colour, np.full((h, w), 255.0)]))
    layer.putalpha(mask)
    return layer


def inner_glow(mask, colour, width):
    edge = blur(ImageChops.invert(mask), width * SS).point(lambda v: min(255, int(v * 1.8)))
    return solid(mask.size, colour, ImageChops.multiply(edge, mask))


def gloss_layer(size, box, radius, opacity):
    """A white sheen over the upper half, fading downwards."""
    w, h = size
    inner = rounded_mask(size, (box[0] + SS, box[1] + SS, box[2] - SS, (box[1] + box[3]) / 2), max(radius - SS, 0))
    _, y = grid(w, h)
    fade = np.clip(1.0 - (y - y.min()) / 0.55, 0, 1) * 0.6 + 0.4
    alpha = mask_array(inner) * fade * opacity * 255
    return solid(size, WHITE, Image.fromarray(alpha.astype(np.uint8), "L"))


def content_mask(skin, stem, size):
    w, h = size
    cx, cy = w / 2, h / 2
    if stem in ("mode", "options"):
        label = stem.upper()
        fnt = font(skin.font, skin.text_px * SS)
        tracking = skin.tracking * SS
        icon_size = 13 * SS
        gap = 7 * SS
        total = icon_size + gap + text_width(label, fnt, tracking)
        left = cx - total / 2

        def paint(draw):
            icon = icon_notes if stem == "mode" else icon_gear
            icon(draw, left + icon_size / 2, cy, icon_size)
            draw_text(draw, (left + icon_size + gap + text_width(label, fnt, tracking) / 2, cy), label, fnt, 255,
                      tracking)

        return glyph_layer(size, paint)
    if stem in ("left", "right"):
        return glyph_layer(size, lambda d: icon_chevrons(d, cx, cy, 14 * SS, stem == "left"))
    fnt = font("sans-bold", 17 * SS)
    return glyph_layer(size, lambda d: draw_text(d, (cx, cy), "?", fnt, 255))


def screw(picture, cx, cy, r, dark):
    """A countersunk screw head with its slot, as on a metal bar."""
    draw = ImageDraw.Draw(picture)
    draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=tuple(dark) + (255,))
    inner = r - SS * 0.7
    draw.ellipse((cx - inner, cy - inner, cx + inner, cy + inner), fill=rgb("d9dcdf") + (255,))
    draw.line((cx - inner * 0.8, cy + inner * 0.8, cx + inner * 0.8, cy - inner * 0.8), fill=tuple(dark) + (255,),
              width=int(SS * 0.8))


def ring_mask(size, box, radius, width):
    """The band `width` wide just inside a rounded outline."""
    inner = (box[0] + width, box[1] + width, box[2] - width, box[3] - width)
    return ImageChops.subtract(rounded_mask(size, box, radius), rounded_mask(size, inner, max(radius - width, 0)))


def add_rainbow_rim(picture, look, box, radius, mask):
    ring = ring_mask(picture.size, box, radius, look.rim * SS)
    if look.glow:
        halo = rainbow_layer(picture.size)
        halo.putalpha(with_opacity(ImageChops.multiply(blur(ring, look.glow_width * SS), mask), 0.9))
        picture.alpha_composite(halo)
    spectrum = rainbow_layer(picture.size)
    spectrum.putalpha(ring)
    picture.alpha_composite(spectrum)


def add_baseline(picture, look, box):
    """The line the label stands on; it lights up under the mouse."""
    line = Image.new("L", picture.size, 0)
    thickness = 2 * SS if look.glow is None else 3 * SS
    ImageDraw.Draw(line).rectangle((box[0] + 3 * SS, box[3] - 3 * SS - thickness, box[2] - 3 * SS, box[3] - 3 * SS),
                                   fill=255)
    picture.alpha_composite(solid(picture.size, look.glow or rgb("5f8fb0"), line))
    if look.glow:
        picture.alpha_composite(solid(picture.size, look.glow, with_opacity(blur(line, 2.5 * SS), 0.8)))


def add_ink(picture, skin, look, stem, mask):
    """The label or sign, with its outline, glow and shadow."""
    size = picture.size
    ink = content_mask(skin, stem, size)
    if look.outline:
        ring = ImageChops.subtract(ink.filter(ImageFilter.MaxFilter(2 * SS + 1)), ink)
        picture.alpha_composite(solid(size, look.outline, ImageChops.multiply(ring, mask)))
    if look.glow and skin.texture in ("fire", None) and look.ink != look.glow:
        picture.alpha_composite(solid(size, look.glow, with_opacity(blur(ink, 1.6 * SS), 0.55)))
    if look.shadow:
        colour, dx, dy = look.shadow
        moved = ImageChops.offset(ink, int(dx * SS), int(dy * SS))
        picture.alpha_composite(solid(size, colour, ImageChops.multiply(moved, mask)))
    picture.alpha_composite(solid(size, look.ink, ink))


def render_button(skin, look, stem, w, h, seed):
    """The picture at SS scale, RGBA."""
    size = (w * SS, h * SS)
    box, radius = shape_box(skin, w, h)
    if stem == "q" and skin.shape == "pill":
        radius = (box[2] - box[0]) / 2
    mask = rounded_mask(size, box, radius)
    picture = Image.new("RGBA", size, (0, 0, 0, 0))
    picture.alpha_composite(fill_layer(skin, look, size, mask, seed))
    if look.gloss:
        picture.alpha_composite(gloss_layer(size, box, radius, look.gloss))
    if skin.texture == "rainbow":
        add_rainbow_rim(picture, look, box, radius, mask)
    elif skin.texture == "baseline":
        add_baseline(picture, look, box)
    elif look.glow:
        picture.alpha_composite(inner_glow(mask, look.glow, look.glow_width))
    if look.border:
        picture.alpha_composite(solid(size, look.border, ring_mask(size, box, radius, SS)))
    if skin.texture == "brushed" and w > h:
        for cx in (box[0] + 6 * SS, box[2] - 6 * SS):
            screw(picture, cx, size[1] / 2, 2.2 * SS, look.border)
    add_ink(picture, skin, look, stem, mask)
    return picture


def to_gif_palette(picture, matte):
    """Flattens soft edges onto the skin's panel colour and keeps binary transparency."""
    array = np.asarray(picture, dtype=float)
    alpha = array[:, :, 3:] / 255.0
    flat = array[:, :, :3] * alpha + np.array(matte, dtype=float) * (1 - alpha)
    opaque = alpha[:, :, 0] >= 0.4
    image = Image.fromarray(np.clip(flat, 0, 255).astype(np.uint8), "RGB")
    indexed = image.quantize(colors=255, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    indices = np.asarray(indexed).copy()
    indices[~opaque] = 255
    palette = indexed.getpalette()[: 255 * 3]
    palette += list(matte)
    result = Image.fromarray(indices.astype(np.uint8), "P")
    result.putpalette(palette)
    result.info["transparency"] = 255
    return result


def make_skins():
    skins = skin_list()
    for number, skin in enumerate(skins):
        folder = os.path.join(SKINS, skin.folder)
        os.makedirs(folder, exist_ok=True)
        for stem, w, h in BUTTONS:
            for state, look in (("up", skin.up), ("dn", skin.down)):
                big = render_button(skin, look, stem, w, h, seed=100 + number)
                picture = shrink(big, (w, h))
                to_gif_palette(picture, skin.panel).save(os.path.join(folder, f"{stem}-{state}.gif"),
                                                         transparency=255, optimize=False)
    return skins


# ---------------------------------------------------------------------------------------
# cover pictures


def vinyl(size, centre, radius, label_colour, seed, sheen=0.22):
    """A record seen from above, RGBA, drawn at the given size."""
    w, h = size
    y, x = np.mgrid[0:h, 0:w].astype(float)
    dx, dy = x - centre[0], y - centre[1]
    r = np.hypot(dx, dy) / radius
    angle = np.arctan2(dy, dx)
    grooves = 0.5 + 0.5 * np.sin(r * 260 + smooth_noise(w, h, w / 6, seed) * 3)
    base = 18 + 10 * grooves * ((r > 0.36) & (r < 0.96))
    light = sheen * 255 * (np.cos(2 * (angle + 0.8)) ** 16) * np.clip((r - 0.36) * 3, 0, 1)
    tone = base + light
    colour = np.dstack([tone * 0.95, tone, tone * 1.08])
    label = r < 0.34
    label_rgb = np.array(label_colour, dtype=float) * (1.0 - 0.18 * r[:, :, None] / 0.34)
    colour[label] = label_rgb[label]
    hole = r < 0.035
    colour[hole] = 0
    edge = np.clip((1.0 - r) * radius, 0, 1)
    alpha = np.where(hole, 0.0, edge) * 255
    return to_image(np.dstack([colour, alpha]))


def wordmark(draw, centre, px, fill, shadow=None):
    fnt = font("sans-bold", px)
    if shadow:
        draw_text(draw, (centre[0] + px * 0.04, centre[1] + px * 0.06), "Varlow", fnt, shadow, px * 0.02)
    draw_text(draw, centre, "Varlow", fnt, fill, px * 0.02)


def navy_backdrop(w, h, seed):
    x, y = grid(w, h)
    glow = np.exp(-(((x - 0.5) / 0.7) ** 2 + ((y - 0.32) / 0.55) ** 2))[:, :, None]
    colour = ramp(y, [(0, NAVY_TOP), (1, NAVY_BOTTOM)]) * (0.75 + 0.45 * glow)
    return colour + grain(colour.shape, 1.2, seed)


def make_logo(px=150):
    big = px * SS
    picture = to_image(np.dstack([navy_backdrop(big, big, 1), np.full((big, big), 255.0)]))
    record = vinyl((big, big), (big * 0.5, big * 0.42), big * 0.38, AMBER, seed=2)
    shadow = blur(record.split()[3], big * 0.02)
    picture.alpha_composite(solid((big, big), BLACK, with_opacity(ImageChops.offset(shadow, 0, int(big * 0.015)), 0.6)))
    picture.alpha_composite(record)
    band = Image.new("L", (big, big), 0)
    ImageDraw.Draw(band).rectangle((0, big * 0.70, big, big * 0.93), fill=255)
    picture.alpha_composite(solid((big, big), NAVY_BOTTOM, with_opacity(band, 0.78)))
    draw = ImageDraw.Draw(picture)
    draw.rectangle((0, big * 0.70, big, big * 0.70 + SS), fill=AMBER + (255,))
    draw.rectangle((0, big * 0.93 - SS, big, big * 0.93), fill=AMBER + (255,))
    wordmark(draw, (big * 0.5, big * 0.815), big * 0.19, WHITE + (255,), shadow=BLACK + (200,))
    return shrink(picture, (px, px)).convert("RGB")


def make_case(px=300):
    """An empty jewel case: the clear front shows the black tray and its hub."""
    big = px * SS
    x, y = grid(big, big)
    backdrop = ramp(y, [(0, rgb("4a4f57")), (1, rgb("2c3036"))])
    picture = to_image(np.dstack([backdrop, np.full((big, big), 255.0)]))
    draw = ImageDraw.Draw(picture)
    m = big * 0.06
    hinge = big * 0.095
    # shadow, then the case body (the black tray seen through the clear front)
    shadow = rounded_mask((big, big), (m + SS * 3, m + SS * 5, big - m + SS * 3, big - m + SS * 5), SS * 6)
    picture.alpha_composite(solid((big, big), BLACK, with_opacity(blur(shadow, SS * 5), 0.55)))
    tray = rgb("15171a")
    draw.rounded_rectangle((m, m, big - m, big - m), radius=SS * 5, fill=tray + (255,))
    # the hinge strip on the left with its ribs
    draw.rectangle((m, m, m + hinge, big - m), fill=rgb("0d0e10") + (255,))
    for i in range(16):
        top = m + big * 0.05 + i * (big - 2 * m - big * 0.1) / 16
        draw.rectangle((m + hinge * 0.2, top, m + hinge * 0.8, top + SS * 3), fill=rgb("2a2d32") + (255,))
    # the hub rosette in the centre of the tray
    cx, cy = (m + hinge + big - m) / 2, big / 2
    for radius, colour in ((0.30, "1d2024"), (0.17, "25282d"), (0.13, "15171a"), (0.05, "0b0c0e")):
        r = big * radius
        draw.ellipse((cx - r, cy - r, cx + r, cy + r), fill=rgb(colour) + (255,))
    for i in range(12):
        angle = 2 * math.pi * i / 12
        r1, r2 = big * 0.055, big * 0.125
        draw.line((cx + r1 * math.cos(angle), cy + r1 * math.sin(angle), cx + r2 * math.cos(angle),
                   cy + r2 * math.sin(angle)), fill=rgb("3a3e44") + (255,), width=SS * 2)
    # the clear front: a bright rim and two diagonal reflections
    front = rounded_mask((big, big), (m, m, big - m, big - m), SS * 5)
    inner = rounded_mask((big, big), (m + SS * 3, m + SS * 3, big - m - SS * 3, big - m - SS * 3), SS * 4)
    picture.alpha_composite(solid((big, big), rgb("c8d0da"), with_opacity(ImageChops.subtract(front, inner), 0.85)))
    streak = Image.new("L", (big, big), 0)
    sd = ImageDraw.Draw(streak)
    sd.polygon([(big * 0.30, m), (big * 0.52, m), (big * 0.16, big - m), (m + hinge, big - m), (m + hinge, big * 0.72)],
               fill=255)
    sd.polygon([(big * 0.62, m), (big * 0.67, m), (big * 0.33, big - m), (big * 0.28, big - m)], fill=255)
    streak = ImageChops.multiply(blur(streak, SS * 2), inner)
    picture.alpha_composite(solid((big, big), WHITE, with_opacity(streak, 0.10)))
    # the two tabs that hold a booklet
    for ty in (m + SS * 10, big - m - SS * 10 - big * 0.1):
        draw.rectangle((big - m - SS * 10, ty, big - m - SS * 6, ty + big * 0.1), fill=rgb("3a3f46") + (255,))
    return shrink(picture, (px, px)).convert("RGB")


def make_nocover(px=300):
    big = px * SS
    x, y = grid(big, big)
    glow = np.exp(-(((x - 0.5) / 0.6) ** 2 + ((y - 0.4) / 0.6) ** 2))[:, :, None]
    colour = ramp(y, [(0, rgb("5b616b")), (1, rgb("32363d"))]) * (0.85 + 0.25 * glow)
    picture = to_image(np.dstack([colour, np.full((big, big), 255.0)]))
    frame = rounded_mask((big, big), (SS * 6, SS * 6, big - SS * 6, big - SS * 6), SS * 6)
    inner = rounded_mask((big, big), (SS * 8, SS * 8, big - SS * 8, big - SS * 8), SS * 5)
    picture.alpha_composite(solid((big, big), rgb("8a909a"), with_opacity(ImageChops.subtract(frame, inner), 0.6)))
    note = glyph_layer((big, big), lambda d: icon_notes(d, big * 0.52, big * 0.42, big * 0.42))
    picture.alpha_composite(solid((big, big), BLACK, with_opacity(blur(ImageChops.offset(note, SS * 2, SS * 3), SS * 3),
                                                              0.45)))
    picture.alpha_composite(solid((big, big), rgb("e4e7ec"), note))
    draw = ImageDraw.Draw(picture)
    draw_text(draw, (big * 0.5, big * 0.80), "No Cover", font("sans-bold", big * 0.10), rgb("e4e7ec") + (255,),
              SS * 1.5)
    return shrink(picture, (px, px)).convert("RGB")


def make_dialog_picture(px=160):
    """The getting-started window's picture: a record sliding out of its sleeve, and the wordmark."""
    big = px * SS
    picture = to_image(np.dstack([navy_backdrop(big, big, 5), np.full((big, big), 255.0)]))
    sleeve_box = (big * 0.08, big * 0.08, big * 0.54, big * 0.54)
    record = vinyl((big, big), (big * 0.64, big * 0.34), big * 0.28, AMBER, seed=6)
    shadow = blur(record.split()[3], big * 0.02)
    picture.alpha_composite(solid((big, big), BLACK, with_opacity(ImageChops.offset(shadow, 0, int(big * 0.015)), 0.6)))
    picture.alpha_composite(record)
    # the sleeve: amber card with a darker band, casting a shadow on the record
    sleeve = rounded_mask((big, big), sleeve_box, SS * 3)
    picture.alpha_composite(solid((big, big), BLACK, with_opacity(blur(ImageChops.offset(sleeve, SS * 4, SS * 3),
                                                                        SS * 4), 0.55)))
    _, y = grid(big, big)
    card = to_image(np.dstack([ramp(y, [(0, (250, 190, 80)), (0.6, AMBER), (1, AMBER_DARK)]),
                               np.full((big, big), 255.0)]))
    card.putalpha(sleeve)
    picture.alpha_composite(card)
    draw = ImageDraw.Draw(picture)
    for i, width in enumerate((0.030, 0.018, 0.010)):
        top = big * (0.38 + i * 0.045)
        draw.rectangle((sleeve_box[0], top, sleeve_box[2], top + big * width), fill=AMBER_DARK + (255,))
    note = glyph_layer((big, big), lambda d: icon_notes(d, big * 0.32, big * 0.23, big * 0.20))
    picture.alpha_composite(solid((big, big), NAVY_TOP, note))
    draw.rectangle((big * 0.18, big * 0.705, big * 0.82, big * 0.705 + SS), fill=AMBER + (255,))
    wordmark(draw, (big * 0.5, big * 0.82), big * 0.21, WHITE + (255,), shadow=BLACK + (200,))
    return shrink(picture, (px, px)).convert("RGB")


# ---------------------------------------------------------------------------------------
# backgrounds


def make_vis(w=1600, h=1000):
    """Dark and calm: a night-blue field with two soft bands of light."""
    x, y = grid(w, h)
    colour = ramp(y, [(0, rgb("0d1526")), (0.6, rgb("0a1020")), (1, rgb("060a14"))])
    wander = fractal_noise(w, h, w / 3, 2, 11) - 0.5
    for centre, width, tint, strength in ((0.38, 0.10, rgb("2d5c8a"), 0.55), (0.62, 0.07, rgb("3b3f86"), 0.40)):
        band = np.exp(-(((y - centre - 0.12 * np.sin(x * 5.5 + 1.3) - wander * 0.25) / width) ** 2))
        colour = colour + band[:, :, None] * np.array(tint) * strength
    vignette = 1 - 0.45 * (((x - 0.5) * 1.3) ** 2 + ((y - 0.5) * 1.2) ** 2)
    colour = colour * vignette[:, :, None] + grain((h, w, 3), 1.1, 12)
    return to_image(colour)


def cell_edges(w, h, count, seed, warp_x, warp_y):
    """Distance to the nearest border between random cells (second nearest minus nearest)."""
    rng = np.random.RandomState(seed)
    points = rng.random_sample((count, 2)) * [w * 1.2, h * 1.2] - [w * 0.1, h * 0.1]
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    xx, yy = xx + warp_x, yy + warp_y
    nearest = np.full((h, w), 1e9)
    second = np.full((h, w), 1e9)
    for px, py in points:
        d = np.hypot(xx - px, yy - py)
        second = np.where(d < nearest, nearest, np.minimum(second, d))
        nearest = np.minimum(nearest, d)
    return second - nearest


def make_aqua(w=1600, h=1000):
    """Sunlit water: the net of caustics on a pool floor in the Aqua theme's blue."""
    x, y = grid(w, h)
    warp_x = (fractal_noise(w, h, w / 6, 3, 21) - 0.5) * w * 0.16
    warp_y = (fractal_noise(w, h, w / 6, 3, 22) - 0.5) * w * 0.16
    coarse = np.exp(-cell_edges(w, h, 90, 23, warp_x, warp_y) / (w * 0.006))
    fine = np.exp(-cell_edges(w, h, 180, 24, warp_x * 0.7, warp_y * 0.7) / (w * 0.004))
    depth = ramp(y, [(0, rgb("1478b5")), (1, rgb("063a66"))])
    light = (coarse * 0.55 + fine * 0.25)[:, :, None] * np.array([60, 130, 140]) * (1.0 - y[:, :, None] * 0.5)
    colour = np.asarray(blur(to_image(depth + light), 1.6), dtype=float) + grain((h, w, 3), 1.0, 25)
    return to_image(colour)


def make_drape(w=1600, h=1000):
    """Heavy red velvet hanging in folds, dark enough for yellow text."""
    x, y = grid(w, h)
    sway = fractal_noise(w, h, h / 2, 2, 31) * 0.6
    folds = 0.55 * np.sin(x * 2 * math.pi * 9 + sway * 3) + 0.30 * np.sin(x * 2 * math.pi * 23 + sway * 5 + 1.0)
    light = 0.50 + 0.35 * folds
    light = light * (0.75 + 0.25 * np.sin(y * math.pi * 0.9 + 0.3)) * (1.0 - 0.35 * (1 - y) ** 4)
    colour = ramp(np.clip(light, 0, 1), [(0, rgb("1a0204")), (0.55, rgb("6a0a12")), (1, rgb("b8283a"))])
    colour = colour + grain((h, w, 3), 1.0, 32)
    return to_image(colour)


def make_fill1(w=1280, h=800):
    """Cool Black's ripper picture: a dark woven carbon texture."""
    y, x = np.mgrid[0:h, 0:w].astype(float)
    cell = 8
    u, v = (x // cell).astype(int), (y // cell).astype(int)
    across = ((u + v) % 2 == 0)
    fu, fv = (x % cell) / cell, (y % cell) / cell
    ridge = np.where(across, np.sin(fv * math.pi), np.sin(fu * math.pi))
    tone = 14 + 22 * ridge
    gx, gy = grid(w, h)
    tone = tone * (0.7 + 0.5 * np.exp(-(((gx - 0.3) / 0.6) ** 2 + ((gy - 0.2) / 0.6) ** 2)))
    colour = np.dstack([tone, tone * 1.02, tone * 1.08]) + grain((h, w, 3), 0.8, 41)
    return to_image(colour)


def make_gradient(w=1600, h=1000):
    """Blue Shade: a deep diagonal blue that lightens towards the top left."""
    x, y = grid(w, h)
    t = np.clip((x * 0.45 + y * 0.75) / 1.2, 0, 1)
    colour = ramp(t, [(0, rgb("3552c9")), (0.5, rgb("152a8c")), (1, rgb("050b3a"))])
    colour = colour + grain((h, w, 3), 1.0, 51)
    return to_image(colour)


def make_marble(w=1280, h=800):
    """Antique: black marble crazed with grey veins, dark enough for silver text."""
    x, y = grid(w, h)

    def vein(phase, sharpness):
        return (1 - np.abs(np.sin(phase))) ** sharpness

    main_phase = (x * 1.2 + y * 0.8) * math.pi + fractal_noise(w, h, w / 2.2, 6, 61) * 8
    veins = (vein(main_phase, 22) * 0.55
             + vein((-x * 0.9 + y * 2.4) * math.pi * 1.3 + fractal_noise(w, h, w / 3, 6, 62) * 10, 60) * 0.35
             + vein((x * 2.6 - y * 0.6) * math.pi + fractal_noise(w, h, w / 4, 5, 63) * 12, 90) * 0.25)
    cloud = fractal_noise(w, h, w / 6, 7, 64) * 0.8 + fractal_noise(w, h, w / 40, 3, 65) * 0.35 - 0.1
    base = ramp(np.clip(cloud, 0, 1), [(0, rgb("060505")), (0.45, rgb("151112")), (0.7, rgb("2a191b")),
                                       (1, rgb("4a2a2c"))])
    base = base * (0.85 + 0.35 * vein(main_phase, 1.5)[:, :, None])
    light = np.clip(veins, 0, 1)[:, :, None]
    colour = base * (1 - light) + np.array(rgb("a69c97")) * light
    colour = np.asarray(blur(to_image(colour), 0.6), dtype=float)
    return to_image(colour + grain((h, w, 3), 0.8, 66))


def make_metal(w=1280, h=800):
    """Metal Box: brushed steel, light enough for dark purple text."""
    streaks = smooth_noise(w // 60 + 4, h, 1.0, 71)
    streaks = np.asarray(Image.fromarray(streaks.astype(np.float32), "F").resize((w, h), Image.BILINEAR))
    fine = np.random.RandomState(72).normal(0, 1, (h, w // 8 + 2))
    fine = np.asarray(Image.fromarray(fine.astype(np.float32), "F").resize((w, h), Image.BILINEAR))
    x, y = grid(w, h)
    sheen = 0.5 + 0.5 * np.cos((x - 0.35) * math.pi * 1.4)
    tone = 150 + 45 * sheen + 14 * (streaks - 0.5) + 5 * fine
    colour = np.dstack([tone, tone * 1.01, tone * 1.04])
    return to_image(colour)


# ---------------------------------------------------------------------------------------
# output


def save_jpeg(picture, name, quality, limit_kb=None):
    path = os.path.join(FILES, name)
    while True:
        picture.save(path, "JPEG", quality=quality, optimize=True, progressive=False, subsampling=0 if quality > 90 else 2)
        if limit_kb is None or os.path.getsize(path) <= limit_kb * 1024 or quality <= 50:
            return path
        quality -= 4


THEMES = [  # caption, background, panel colour, text colour (colour numbers as the themes store them)
    ("Aqua", "aqua.jpg", 11299084, 16777215),
    ("Red or dead", "drape.jpg", 268390, 65535),
    ("Cool Black", "fill1.jpg", 0, 16777215),
    ("Metal Box", "metal.jpg", 11053224, 4194368),
    ("Blue Shade", "gradient.jpg", 11534336, 16777215),
    ("Pale", "vis.jpg", 12556358, 16777215),  # vis.jpg is also the default background
    ("Antique", "marble.jpg", 0, 12632256),
]

SHEET_WIDTH = 1320
INK = rgb("1c1f24")
NOTE_INK = rgb("30343a")


def sheet_fonts():
    return font("sans-bold", 22), font("sans-bold", 15), font("sans", 12)


def skin_panel(skin, label_font):
    """One skin's ten pictures on its panel colour, laid out as under the album grid."""
    panel = Image.new("RGB", (SHEET_WIDTH // 2 - 10, 96), skin.panel)
    draw = ImageDraw.Draw(panel)
    draw.text((12, 6), skin.folder, font=label_font, fill=WHITE if sum(skin.panel) < 380 else BLACK)
    for line, state in enumerate(("up", "dn")):
        for stem, left in (("mode", 12), ("options", 170), ("q", 328), ("left", 372), ("right", 455)):
            picture = Image.open(os.path.join(SKINS, skin.folder, f"{stem}-{state}.gif")).convert("RGBA")
            panel.paste(picture, (left, 32 + line * 32), picture)
    return panel


def background_thumb(name, panel, text, label_font):
    """A background shrunk, with its theme's text on it and on a strip of its panel colour."""
    w, h = 290, 181
    thumb = Image.open(os.path.join(FILES, name)).convert("RGB").resize((w, h), Image.LANCZOS)
    draw = ImageDraw.Draw(thumb)
    draw.rectangle((0, h - 34, w, h), fill=from_colour_number(panel))
    draw.text((10, h - 27), "Panel text: Album Name", font=label_font, fill=from_colour_number(text))
    draw.text((14, 12), "Artist - Album on the picture", font=label_font, fill=from_colour_number(text))
    return thumb


def contact_sheet(skins, path):
    """Every skin on its panel, every background with its theme's text, every cover picture."""
    title_font, label_font, note_font = sheet_fonts()
    sheet = Image.new("RGB", (SHEET_WIDTH, 1594), rgb("e9ebee"))
    draw = ImageDraw.Draw(sheet)
    draw.text((20, 16), "Varlow assets: skins (up, then under the mouse), backgrounds, covers", font=title_font,
              fill=INK)

    top = 60
    for i, skin in enumerate(skins):
        sheet.paste(skin_panel(skin, label_font), (10 + (i % 2) * (SHEET_WIDTH // 2), top + (i // 2) * 104))
    top += (len(skins) + 1) // 2 * 104 + 26

    draw.text((20, top), "Backgrounds, each with its theme's panel and text colours", font=label_font, fill=INK)
    top += 22
    for i, (caption, name, panel, text) in enumerate(THEMES):
        x, y = 20 + (i % 4) * 300, top + (i // 4) * 235
        thumb = background_thumb(name, panel, text, label_font)
        sheet.paste(thumb, (x, y))
        with Image.open(os.path.join(FILES, name)) as picture:
            kb = os.path.getsize(os.path.join(FILES, name)) // 1024
            draw.text((x, y + thumb.height + 4), f'{name}  {picture.width}x{picture.height}  {kb} KB  ("{caption}")',
                      font=note_font, fill=NOTE_INK)
    top += 480

    draw.text((20, top), "Covers and pictures at natural size", font=label_font, fill=INK)
    top += 26
    x = 20
    sources = [os.path.join(FILES, name) for name in ("logo.jpg", "case.jpg", "nocover.jpg")] + [DIALOG_PICTURE]
    for source in sources:
        picture = Image.open(source).convert("RGB")
        sheet.paste(picture, (x, top))
        draw.text((x, top + picture.height + 4), f"{os.path.basename(source)}  {picture.width}x{picture.height}",
                  font=note_font, fill=NOTE_INK)
        x += picture.width + 30
    # the logo as the settings preview stretches it, to check that it holds up
    stretched = Image.open(os.path.join(FILES, "logo.jpg")).convert("RGB").resize((220, 220), Image.BICUBIC)
    sheet.paste(stretched, (x, top))
    draw.text((x, top + 224), "logo.jpg stretched to 220", font=note_font, fill=NOTE_INK)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    sheet.save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_build = os.environ.get("VARLOW_BUILD", os.path.join(ROOT, "build"))
    parser.add_argument("--sheet", default=os.path.join(default_build, "contact-sheet.png"))
    args = parser.parse_args()

    os.makedirs(FILES, exist_ok=True)
    save_jpeg(make_logo(), "logo.jpg", 93)
    save_jpeg(make_case(), "case.jpg", 90)
    save_jpeg(make_nocover(), "nocover.jpg", 90)
    save_jpeg(make_vis(), "vis.jpg", 86, limit_kb=150)
    save_jpeg(make_aqua(), "aqua.jpg", 84, limit_kb=160)
    save_jpeg(make_drape(), "drape.jpg", 84, limit_kb=160)
    save_jpeg(make_fill1(), "fill1.jpg", 84, limit_kb=120)
    save_jpeg(make_gradient(), "gradient.jpg", 86, limit_kb=120)
    save_jpeg(make_marble(), "marble.jpg", 82, limit_kb=160)
    save_jpeg(make_metal(), "metal.jpg", 82, limit_kb=160)
    make_dialog_picture().save(DIALOG_PICTURE, optimize=True)
    skins = make_skins()
    contact_sheet(skins, args.sheet)
    print(f"contact sheet: {args.sheet}")


if __name__ == "__main__":
    main()
