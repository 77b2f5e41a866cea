// Placeholder pictures of a crop sheet: each crop a filled box with an outline and its label, as a DDS image.
#include "PlaceholderSheet.h"

#include "jasper/option/DebugFontBitmap.h"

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
    // The debug font's 8x16 glyphs, clipped to the box they label.
    void label(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom, const std::string& text,
               std::uint32_t c)
    {
        for (std::size_t k = 0; k < text.size(); ++k) {
            const unsigned ch = static_cast<unsigned char>(text[k]);
            if (ch < 32 || ch >= 160)
                continue;
            const unsigned g = ch - 32;
            const std::int32_t gx = x + std::int32_t(k) * 8;
            for (std::int32_t row = 0; row < 16; ++row) {
                const std::uint8_t bits = jasper::option::kDebugFontBitmap[(g / 32) * 512 + row * 32 + g % 32];
                for (std::int32_t b = 0; b < 8; ++b)
                    if ((bits >> b) & 1)
                        if (gx + b < right && y + row < bottom)
                            set(gx + b, y + row, c);
            }
        }
    }
    std::vector<std::uint32_t> take() { return std::move(_pixels); }

private:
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
        const std::uint32_t ink = luminance(fill) > 140 ? 0xFF000000u : 0xFFFFFFFFu;
        canvas.box(c.x, c.y, c.w, c.h, fill);
        canvas.outline(c.x, c.y, c.w, c.h, ink);
        const std::string text = c.label.empty() ? std::to_string(sheet.id) + ":" + std::to_string(c.id) : c.label;
        canvas.label(c.x + 2, c.y + 2, c.x + c.w - 1, c.y + c.h - 1, text, ink);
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
