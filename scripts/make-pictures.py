#!/usr/bin/env python3
"""Draws the nineteen list pictures of the generator window into resources/pictures/.

Every picture is a small curve on a pure red ground; the window paints pure red pixels in the
list item's background colour, so the curve sits on the normal or the selection background.
Needs only Python 3. Run again after changing a shape; the output is deterministic.
"""
import math
import os
import random
import struct
import zlib

WIDTH, HEIGHT = 32, 16
GROUND = (255, 0, 0)  # replaced by the item background when drawn
INK = (0, 0, 140)
AXIS = (150, 150, 150)
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "pictures")


class Picture:
    def __init__(self, axis=True):
        self.rows = [[GROUND] * WIDTH for _ in range(HEIGHT)]
        if axis:
            for x in range(1, WIDTH - 1):
                self.rows[HEIGHT // 2][x] = AXIS

    def set(self, x, y, colour=INK):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.rows[y][x] = colour

    def plot(self, shape):
        """Plots shape(t), t in 0..1, values in -1..1, joining neighbours vertically."""
        previous = None
        for x in range(1, WIDTH - 1):
            t = (x - 1) / (WIDTH - 3)
            v = max(-1.0, min(1.0, shape(t)))
            y = round((HEIGHT - 1) / 2 - v * (HEIGHT / 2 - 2))
            top, bottom = (y, y) if previous is None else (min(y, previous), max(y, previous))
            for yy in range(top, bottom + 1):
                self.set(x, yy)
            previous = y
        return self

    def write(self, path):
        raw = b"".join(b"\x00" + bytes(c for pixel in row for c in pixel) for row in self.rows)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def periodic(shape, cycles=2.0):
    return lambda t: shape((t * cycles) % 1.0)


def sine(p):
    return math.sin(2 * math.pi * p)


def cosine(p):
    return math.cos(2 * math.pi * p)


def square(p):
    return 1.0 if p < 0.5 else -1.0


def triangle(p):
    return 1 - 4 * abs(((p + 0.25) % 1.0) - 0.5)


def sawtooth(p):
    return 2 * p - 1


def noise(seed, smoothing):
    rng = random.Random(seed)
    raw = [rng.uniform(-1, 1) for _ in range(WIDTH)]
    for _ in range(smoothing):  # pink reads smoother than white
        raw = [(raw[max(i - 1, 0)] + 2 * raw[i] + raw[min(i + 1, WIDTH - 1)]) / 2.6
               for i in range(WIDTH)]
    return lambda t: raw[round(t * (WIDTH - 1))]


def sine_pulse(t):
    return math.sin(2 * math.pi * (t - 0.35) / 0.3) if 0.35 < t < 0.65 else 0.0


def dirac(t):
    return 1.0 if abs(t - 0.5) < 0.02 else 0.0


def twin_tone(t):
    # A low tone with a quarter as much of a high one riding on it.
    return 0.8 * sine((1.5 * t) % 1.0) + 0.2 * sine((13.5 * t) % 1.0)


def multitone(t):
    # Tones a third of a decade apart, their sum kept inside the picture.
    return sum(math.sin(2 * math.pi * f * t + f) for f in (1, 2, 4, 8)) / 2.6


def repeated(shape, times=2):
    # One period of a shape drawn `times` over: the periodic noises.
    return lambda t: shape((t * times) % 1.0)


def loudspeakers(count):
    picture = Picture(axis=False)
    cone = [(0, 5, 10), (1, 5, 10), (2, 4, 11), (3, 3, 12), (4, 2, 13), (5, 1, 14)]
    for left in ([13] if count == 1 else [6, 20]):
        for dx, top, bottom in cone:
            for y in range(top, bottom + 1):
                picture.set(left + dx, y)
    return picture


PICTURES = {
    "SINE": lambda: Picture().plot(periodic(sine)),
    "SQUARE": lambda: Picture().plot(periodic(square)),
    "TRIANGULAR": lambda: Picture().plot(periodic(triangle)),
    "SAWTOOTH": lambda: Picture().plot(periodic(sawtooth)),
    "WHITE": lambda: Picture().plot(noise(7, 0)),
    "PINK": lambda: Picture().plot(noise(11, 2)),
    "SILENCE": lambda: Picture(axis=False).plot(lambda t: 0.0),
    "TWINTONE": lambda: Picture().plot(twin_tone),
    "MULTITONE": lambda: Picture().plot(multitone),
    "PERIODICWHITE": lambda: Picture().plot(repeated(noise(7, 0))),
    "PERIODICPINK": lambda: Picture().plot(repeated(noise(11, 2))),
    "MODSINE": lambda: Picture().plot(periodic(sine, 1.0)),
    "MODCOS": lambda: Picture().plot(periodic(cosine, 1.0)),
    "MODSQUARE": lambda: Picture().plot(periodic(square, 1.0)),
    "MODTRIANGLE": lambda: Picture().plot(periodic(triangle, 1.0)),
    "MONO": lambda: loudspeakers(1),
    "STEREO": lambda: loudspeakers(2),
    "PULSEPOS": lambda: Picture().plot(dirac),
    "SINPULSEP": lambda: Picture().plot(sine_pulse),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, draw in PICTURES.items():
        draw().write(os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
