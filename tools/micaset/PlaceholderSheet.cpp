// Placeholder pictures of a crop sheet: each crop a filled box with an outline and its label, as a DDS image.
#include "PlaceholderSheet.h"

#include "jasper/option/DebugFontBitmap.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace micaset {

namespace {

// Distinct, opaque box colours picked by crop position.
constexpr std::uint32_t kPalette[] = {0xFFC0392Bu, 0xFF2980B9u, 0xFF27AE60u, 0xFF8E44ADu,
                                      0xFFD35400u, 0xFF16A085u, 0xFFF1C40Fu, 0xFF7F8C8Du};

std::uint32_t luminance(std::uint32_t c)
{
    return (((c >> 16) & 0xFF) * 299 + ((c >> 8) & 0xFF) * 587 + (c & 0xFF) * 114) / 1000;
}

class Canvas {
public:
    Canvas(std::int32_t w, std::int32_t h, std::uint32_t fill) : _w(w), _h(h), _pixels(std::size_t(w) * h, fill) {}
    void set(std::int32_t x, std::int32_t y, std::uint32_t c)
    {
        if (x >= 0 && y >= 0 && x < _w && y < _h)
            _pixels[std::size_t(y) * _w + x] = c;
    }
    void box(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t c)
    {
        for (std::int32_t j = 0; j < h; ++j)
            for (std::int32_t i = 0; i < w; ++i)
                set(x + i, y + j, c);
    }
    void outline(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::uint32_t c)
    {
        for (std::int32_t i = 0; i < w; ++i)
            set(x + i, y, c), set(x + i, y + h - 1, c);
        for (std::int32_t j = 0; j < h; ++j)
            set(x, y + j, c), set(x + w - 1, y + j, c);
    }
    // The debug font's 8x16 glyphs at an integer scale, clipped to the box they label.
    void label(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom, const std::string& text,
               std::uint32_t c, std::int32_t scale = 1)
    {
        for (std::size_t k = 0; k < text.size(); ++k) {
            const unsigned ch = static_cast<unsigned char>(text[k]);
            if (ch < 32 || ch >= 160)
                continue;
            const unsigned g = ch - 32;
            const std::int32_t gx = x + std::int32_t(k) * 8 * scale;
            for (std::int32_t row = 0; row < 16 * scale; ++row) {
                const std::uint8_t bits = jasper::option::kDebugFontBitmap[(g / 32) * 512 + (row / scale) * 32 + g % 32];
                for (std::int32_t b = 0; b < 8 * scale; ++b)
                    if ((bits >> (b / scale)) & 1)
                        if (gx + b < right && y + row < bottom)
                            set(gx + b, y + row, c);
            }
        }
    }
    // The label as large as the box takes (up to 8 times the font), centred in the box; without room for
    // it at the plain size it starts at the box's top left corner.
    void fittedLabel(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::string& text,
                     std::uint32_t c)
    {
        const std::int32_t n = std::max<std::int32_t>(1, std::int32_t(text.size()));
        const std::int32_t scale = std::clamp(std::min((w - 4) / (8 * n), (h - 4) / 16), 1, 8);
        const std::int32_t tw = 8 * scale * n, th = 16 * scale;
        const std::int32_t lx = tw + 4 <= w ? x + (w - tw) / 2 : x + 2;
        const std::int32_t ly = th + 4 <= h ? y + (h - th) / 2 : y + 2;
        label(lx, ly, x + w - 1, y + h - 1, text, c, scale);
    }
    // A filled figure inside the box (a reel symbol's placeholder).
    void figure(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::string& shape,
                std::uint32_t c)
    {
        const double cx = x + w / 2.0, cy = y + h / 2.0, r = std::min(w, h) / 2.0;
        for (std::int32_t j = 0; j < h; ++j)
            for (std::int32_t i = 0; i < w; ++i) {
                const double u = (x + i + 0.5 - cx) / r, v = (y + j + 0.5 - cy) / r; // -1 .. 1
                if (inside(shape, u, v))
                    set(x + i, y + j, c);
            }
    }
    std::vector<std::uint32_t> take() { return std::move(_pixels); }

private:
    static bool inside(const std::string& shape, double u, double v)
    {
        const double au = std::fabs(u), av = std::fabs(v);
        if (shape == "box")
            return au <= 0.8 && av <= 0.8;
        if (shape == "circle")
            return u * u + v * v <= 0.81;
        if (shape == "ring")
            return u * u + v * v <= 0.81 && u * u + v * v >= 0.36;
        if (shape == "diamond")
            return au + av <= 0.9;
        if (shape == "triangle")
            return v <= 0.8 && v >= -0.8 && au <= (v + 0.8) / 1.6 * 0.9;
        if (shape == "cross")
            return (au <= 0.25 && av <= 0.85) || (av <= 0.25 && au <= 0.85);
        if (shape == "heart") {
            const double hu = au - 0.4, hv = v + 0.3;
            return hu * hu + hv * hv <= 0.2 || (v >= -0.3 && v <= 0.85 && au <= (0.85 - v) * 0.78);
        }
        if (shape == "star") {
            // Ten corners, outer and inner by turns, the first point straight up; an even-odd ray test.
            double px[10], py[10];
            for (int k = 0; k < 10; ++k) {
                const double angle = k * 3.14159265358979323846 / 5, radius = k % 2 ? 0.38 : 0.92;
                px[k] = radius * std::sin(angle);
                py[k] = -radius * std::cos(angle) + 0.06;
            }
            bool in = false;
            for (int k = 0, l = 9; k < 10; l = k++)
                if ((py[k] > v) != (py[l] > v) && u < (px[l] - px[k]) * (v - py[k]) / (py[l] - py[k]) + px[k])
                    in = !in;
            return in;
        }
        return false;
    }

    std::int32_t _w, _h;
    std::vector<std::uint32_t> _pixels;
};

} // namespace

std::vector<std::uint32_t> paintSheet(const SheetText& sheet)
{
    Canvas canvas(sheet.width, sheet.height, sheet.background);
    for (std::size_t i = 0; i < sheet.crops.size(); ++i) {
        const CropText& c = sheet.crops[i];
        const std::uint32_t fill = c.colorGiven ? c.color : kPalette[i % (sizeof kPalette / sizeof kPalette[0])];
        const std::string text = c.label.empty() ? std::to_string(sheet.id) + ":" + std::to_string(c.id) : c.label;
        if (c.shape == "frame") {
            // A frame laid over another picture: a band in the colour along the edges, clear inside, no name.
            const std::int32_t band = std::max<std::int32_t>(2, std::min(c.w, c.h) / 18);
            canvas.box(c.x, c.y, c.w, c.h, 0x00000000u);
            canvas.box(c.x, c.y, c.w, band, fill);
            canvas.box(c.x, c.y + c.h - band, c.w, band, fill);
            canvas.box(c.x, c.y, band, c.h, fill);
            canvas.box(c.x + c.w - band, c.y, band, c.h, fill);
            continue;
        }
        if (!c.shape.empty()) {
            // The figure above, the name below, on a dark panel so the colour stands out.
            constexpr std::uint32_t panel = 0xFF202020u;
            const std::int32_t nameHeight = std::min(c.h / 4, 16 * std::clamp((c.w - 4) / (8 * std::max<std::int32_t>(1, std::int32_t(text.size()))), 1, 3) + 4);
            canvas.box(c.x, c.y, c.w, c.h, panel);
            canvas.figure(c.x + 2, c.y + 2, c.w - 4, c.h - nameHeight - 4, c.shape, fill);
            canvas.outline(c.x, c.y, c.w, c.h, fill);
            canvas.fittedLabel(c.x, c.y + c.h - nameHeight - 2, c.w, nameHeight, text, 0xFFFFFFFFu);
            continue;
        }
        const std::uint32_t ink = luminance(fill) > 140 ? 0xFF000000u : 0xFFFFFFFFu;
        canvas.box(c.x, c.y, c.w, c.h, fill);
        canvas.outline(c.x, c.y, c.w, c.h, ink);
        canvas.fittedLabel(c.x, c.y, c.w, c.h, text, ink);
    }
    return canvas.take();
}

std::vector<std::uint8_t> encodeDds(const std::vector<std::uint32_t>& pixels, std::int32_t width, std::int32_t height)
{
    std::vector<std::uint8_t> b(128, 0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    b[0] = 'D', b[1] = 'D', b[2] = 'S', b[3] = ' ';
    put(4, 124);
    put(8, 0x100F); // caps, height, width, pitch, pixel format
    put(12, std::uint32_t(height));
    put(16, std::uint32_t(width));
    put(20, std::uint32_t(width) * 4);
    put(28, 1);
    put(76, 32);
    put(80, 0x41); // RGB with alpha
    put(88, 32);
    put(92, 0x00FF0000u);
    put(96, 0x0000FF00u);
    put(100, 0x000000FFu);
    put(104, 0xFF000000u);
    put(108, 0x1000);
    b.reserve(128 + pixels.size() * 4);
    for (std::uint32_t p : pixels)
        for (int i = 0; i < 4; ++i)
            b.push_back(std::uint8_t(p >> (8 * i)));
    return b;
}

} // namespace micaset
