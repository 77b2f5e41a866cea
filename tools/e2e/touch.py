"""Touches on the simulated touch panel at screen points: the program's calibration of its default
samples, inverted."""


def tdiv(a, b):
    """C's integer division (truncates towards zero)."""
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


class TouchMap:
    """The program's calibration of the default touch samples (a least-squares line per axis, scaled by
    1000), inverted: the raw controller coordinates that land on a screen point."""

    RAW_X, TARGET_X = (839, 4200, 8172, 12260, 15617), (64, 320, 640, 960, 1216)
    RAW_Y, TARGET_Y = (1220, 4125, 8326, 12266, 15392), (64, 256, 512, 768, 960)
    HEIGHT = 1024

    @staticmethod
    def fit(c, t):
        n, sc, st = 5, sum(c), sum(t)
        scc, sct = sum(v * v for v in c), sum(a * b for a, b in zip(c, t))
        d = n * scc - sc * sc
        return tdiv((n * sct - sc * st) * 1000, d), tdiv((scc * st - sc * sct) * 1000, d)

    def __init__(self):
        self.fx, self.fy = self.fit(self.RAW_X, self.TARGET_X), self.fit(self.RAW_Y, self.TARGET_Y)

    def screen(self, rx, ry):
        return (tdiv(rx * self.fx[0] + self.fx[1], 1000),
                self.HEIGHT - tdiv(ry * self.fy[0] + self.fy[1], 1000))

    def raw(self, x, y):
        rx = tdiv(x * 1000 - self.fx[1], self.fx[0])
        ry = tdiv((self.HEIGHT - y) * 1000 - self.fy[1], self.fy[0])
        for dx in range(-30, 31):
            for dy in range(-30, 31):
                if self.screen(rx + dx, ry + dy) == (x, y):
                    return rx + dx, ry + dy
        raise AssertionError("no raw point for %d,%d" % (x, y))


def tap(cab, x, y, touch_map=None):
    """Press and release at a screen point at once: both reports may reach the program between two of its frames."""
    rx, ry = (touch_map or TouchMap()).raw(x, y)
    cab.tp.send("touch %d %d" % (rx, ry))
    cab.tp.send("release %d %d" % (rx, ry))
