// Placeholder pictures of a crop sheet: each crop a filled box with an outline and its label, as a DDS image.
#include "PlaceholderSheet.h"

#include "jasper/option/DebugFontBitmap.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace micaset {

namespace {

// Distinct, opaque box colours picked by crop position.
constexpr std::uint32_t kPalette[] = {0xFFC0392Bu, 0xFF2980B9u, 0xFF27AE60u, 0xFF8E44ADu,
                                      0xFFD35400u, 0xFF16A085u, 0xFFF1C40Fu, 0xFF7F8C8Du};

std::uint32_t luminance(std::uint32_t c)
{
    return (((c >> 16) & 0xFF) * 299 + ((c >> 8) & 0xFF) * 587 + (c & 0xFF) * 114) / 1000;
}

// How a label is printed: its lines and the size of a font pixel, across and down.
struct LabelFit {
    bool found = false;
    std::int32_t scaleX = 1, scaleY = 1;
    std::vector<std::string> lines;
};

// A face may stretch a picture one way more than the other; a label whose letters come out more than
// half again as tall or as wide as the font draws them no longer reads.
constexpr double kMostDistortion = 1.5;

// How far out of the font's shape the letters come where they are drawn (1: in shape); on a picture no
// face draws, as the sheet holds them.
double distortion(std::int32_t scaleX, std::int32_t scaleY, const std::vector<Stretch>& drawnAt)
{
    double worst = drawnAt.empty() ? double(std::max(scaleX, scaleY)) / std::min(scaleX, scaleY) : 1.0;
    for (const Stretch& s : drawnAt) {
        const double r = (scaleY * s.y) / (scaleX * s.x);
        worst = std::max(worst, std::max(r, 1.0 / r));
    }
    return worst;
}

// The words on as few lines as hold them at most `width` characters each; the text as one line when a
// word alone is longer.
std::vector<std::string> wrapped(const std::string& text, std::size_t width)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && text[at] == ' ')
            ++at;
        std::string line;
        while (at < text.size()) {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            const std::string word = text.substr(at, end - at);
            if (!line.empty() && line.size() + 1 + word.size() > width)
                break;
            line += (line.empty() ? "" : " ") + word;
            at = end;
            while (at < text.size() && text[at] == ' ')
                ++at;
        }
        if (line.size() > width)
            return {text};
        if (!line.empty())
            lines.push_back(line);
    }
    return lines;
}

// The largest print of the label that fits the box (a 2 pixel margin) and reads in shape on every face
// that draws it: one line at one scale both ways if that does, else across lines, else at scales that
// undo the faces' stretch. Without such a print the fit is not found.
LabelFit fitLabel(const std::string& text, std::int32_t w, std::int32_t h, const std::vector<Stretch>& drawnAt)
{
    const std::int32_t roomX = w - 4, roomY = h - 4;
    std::vector<std::vector<std::string>> layouts{{text}};
    for (std::size_t width = text.size(); width-- > 1;) {
        std::vector<std::string> lines = wrapped(text, width);
        if (lines.size() > 1 && lines != layouts.back())
            layouts.push_back(std::move(lines));
    }
    auto fits = [&](const std::vector<std::string>& lines, std::int32_t sx, std::int32_t sy) {
        std::size_t longest = 0;
        for (const std::string& l : lines)
            longest = std::max(longest, l.size());
        return 8 * sx * std::int32_t(longest) <= roomX && 16 * sy * std::int32_t(lines.size()) <= roomY;
    };
    LabelFit best;
    double bestHeight = 0, bestDistortion = 0;
    // First as the label always was (one line, the same scale both ways), then across lines, then out of
    // the font's own shape to undo a face's stretch.
    for (int pass = 0; pass < 3; ++pass) {
        const bool evenOnly = pass < 2;
        for (std::size_t n = 0; n < (pass == 0 ? 1 : layouts.size()); ++n)
            for (std::int32_t sy = 1; sy <= 8; ++sy)
                for (std::int32_t sx = 1; sx <= 8; ++sx) {
                    const std::vector<std::string>& lines = layouts[n];
                    if ((evenOnly && sx != sy) || !fits(lines, sx, sy))
                        continue;
                    const double d = distortion(sx, sy, drawnAt);
                    if (d > kMostDistortion + 1e-9)
                        continue;
                    // The letters' height where they are drawn smallest, then the least out of shape.
                    double height = 16.0 * sy;
                    for (const Stretch& s : drawnAt)
                        height = std::min(height, 16.0 * sy * s.y);
                    if (!best.found || height > bestHeight + 1e-9 ||
                        (height > bestHeight - 1e-9 && d < bestDistortion - 1e-9)) {
                        best = {true, sx, sy, lines};
                        bestHeight = height;
                        bestDistortion = d;
                    }
                }
        if (best.found)
            break;
    }
    return best;
}

// The box the font's lit pixels take in a character's 8x16 cell: left, top, right, bottom (inclusive); an
// empty box (right < left) for a blank.
struct GlyphInk {
    std::int32_t left = 8, top = 16, right = -1, bottom = -1;
};

GlyphInk glyphInk(unsigned char ch)
{
    GlyphInk ink;
    if (ch < 32 || ch >= 160)
        return ink;
    const unsigned g = ch - 32u;
    for (std::int32_t row = 0; row < 16; ++row) {
        const std::size_t at = (g / 32) * 512 + std::size_t(row) * 32 + g % 32;
        const std::uint8_t bits = jasper::option::kDebugFontBitmap[at];
        for (std::int32_t b = 0; b < 8; ++b)
            if ((bits >> b) & 1)
                ink = {std::min(ink.left, b), std::min(ink.top, row), std::max(ink.right, b),
                       std::max(ink.bottom, row)};
    }
    return ink;
}

// A number's place is one character on a small crop that a face draws wherever its digit run stands, often
// with the screen's pixel centres on the crop's texel edges, where the sampler takes the texel on either
// side: a column or a row of the picture can be dropped or doubled. A stroke one texel thick then
// vanishes (a 0 reads 3, a 6 reads 5); two texels thick it survives. So a lone character whose plain print
// has one-texel strokes is printed by its lit pixels at twice the font's size both ways, the same for every
// digit of a number, when that fits the box in shape; 0 when it does not.
std::int32_t placeScale(const std::string& text, const LabelFit& fit, std::int32_t w, std::int32_t h,
                        const std::vector<Stretch>& drawnAt)
{
    if (text.size() != 1 || (fit.found && std::min(fit.scaleX, fit.scaleY) >= 2))
        return 0;
    const GlyphInk ink = glyphInk(static_cast<unsigned char>(text[0]));
    if (ink.right < ink.left)
        return 0;
    const std::int32_t inkW = ink.right - ink.left + 1, inkH = ink.bottom - ink.top + 1;
    constexpr std::int32_t kScale = 2;
    const bool fits = inkW * kScale <= w - 4 && inkH * kScale <= h - 4;
    return fits && distortion(kScale, kScale, drawnAt) <= kMostDistortion + 1e-9 ? kScale : 0;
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
    // The debug font's 8x16 glyphs, each pixel scaleX wide and scaleY high, clipped to the box they label.
    void label(std::int32_t x, std::int32_t y, std::int32_t right, std::int32_t bottom, const std::string& text,
               std::uint32_t c, std::int32_t scaleX = 1, std::int32_t scaleY = 1)
    {
        for (std::size_t k = 0; k < text.size(); ++k) {
            const unsigned ch = static_cast<unsigned char>(text[k]);
            if (ch < 32 || ch >= 160)
                continue;
            const unsigned g = ch - 32;
            const std::int32_t gx = x + std::int32_t(k) * 8 * scaleX;
            for (std::int32_t row = 0; row < 16 * scaleY; ++row) {
                const std::uint8_t bits = jasper::option::kDebugFontBitmap[(g / 32) * 512 + (row / scaleY) * 32 + g % 32];
                for (std::int32_t b = 0; b < 8 * scaleX; ++b)
                    if ((bits >> (b / scaleX)) & 1)
                        if (gx + b < right && y + row < bottom)
                            set(gx + b, y + row, c);
            }
        }
    }
    // A lone character at a scale both ways, its lit pixels centred in the box.
    void placeLabel(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const std::string& text,
                    std::int32_t scale, std::uint32_t c)
    {
        const GlyphInk ink = glyphInk(static_cast<unsigned char>(text[0]));
        const std::int32_t inkW = (ink.right - ink.left + 1) * scale, inkH = (ink.bottom - ink.top + 1) * scale;
        label(x + (w - inkW) / 2 - ink.left * scale, y + (h - inkH) / 2 - ink.top * scale, x + w - 1, y + h - 1, text,
              c, scale, scale);
    }
    // The label's lines centred in the box at the fit's scales; without a fit it is printed at the plain
    // size, from the box's left or top edge on the way it does not fit, cut off where the box ends.
    void fittedLabel(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, const LabelFit& fit,
                     const std::string& text, std::uint32_t c)
    {
        if (!fit.found) {
            const std::int32_t tw = 8 * std::int32_t(text.size());
            label(tw + 4 <= w ? x + (w - tw) / 2 : x + 2, 20 <= h ? y + (h - 16) / 2 : y + 2, x + w - 1, y + h - 1,
                  text, c);
            return;
        }
        const std::int32_t lineHeight = 16 * fit.scaleY, th = lineHeight * std::int32_t(fit.lines.size());
        std::int32_t ly = y + (h - th) / 2;
        for (const std::string& line : fit.lines) {
            const std::int32_t tw = 8 * fit.scaleX * std::int32_t(line.size());
            label(x + (w - tw) / 2, ly, x + w - 1, y + h - 1, line, c, fit.scaleX, fit.scaleY);
            ly += lineHeight;
        }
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

std::vector<std::uint32_t> paintSheet(const SheetText& sheet, const std::vector<std::vector<Stretch>>& drawnAt)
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
            canvas.fittedLabel(c.x, c.y + c.h - nameHeight - 2, c.w, nameHeight, fitLabel(text, c.w, nameHeight, {}),
                               text, 0xFFFFFFFFu);
            continue;
        }
        const std::uint32_t ink = luminance(fill) > 140 ? 0xFF000000u : 0xFFFFFFFFu;
        canvas.box(c.x, c.y, c.w, c.h, fill);
        // A clear crop (a number's blank place) shows nothing but its label: an outline would draw a box
        // where the number leaves a gap.
        if ((fill >> 24) != 0)
            canvas.outline(c.x, c.y, c.w, c.h, ink);
        const std::int32_t lx = c.x + (c.labelBoxGiven ? c.labelX : 0), ly = c.y + (c.labelBoxGiven ? c.labelY : 0);
        const std::int32_t lw = c.labelBoxGiven ? c.labelW : c.w, lh = c.labelBoxGiven ? c.labelH : c.h;
        const std::vector<Stretch> none;
        const std::vector<Stretch>& at = i < drawnAt.size() ? drawnAt[i] : none;
        const LabelFit fit = fitLabel(text, lw, lh, at);
        if (const std::int32_t scale = placeScale(text, fit, lw, lh, at); scale != 0)
            canvas.placeLabel(lx, ly, lw, lh, text, scale, ink);
        else if (fit.found || at.empty())
            canvas.fittedLabel(lx, ly, lw, lh, fit, text, ink);
    }
    return canvas.take();
}

std::vector<std::vector<Stretch>> faceStretches(const SetText& set, std::size_t sheetIndex)
{
    std::vector<std::vector<Stretch>> out;
    if (sheetIndex >= set.sheets.size())
        return out;
    const SheetText& sheet = set.sheets[sheetIndex];
    out.resize(sheet.crops.size());
    auto drawn = [&](std::size_t crop, const FaceText& f) {
        const CropText& c = sheet.crops[crop];
        if (c.w > 0 && c.h > 0)
            out[crop].push_back({double(f.width) / c.w, double(f.height) / c.h});
    };
    for (const SceneText& scene : set.scenes)
        for (const FamilyText& family : scene.families)
            for (const FaceText& f : family.faces) {
                if (f.castType != 2 || f.width <= 0 || f.height <= 0)
                    continue;
                if (f.patterns.empty()) {
                    if (f.texIndex == std::int32_t(sheetIndex) && f.cropIndex >= 0 &&
                        std::size_t(f.cropIndex) < sheet.crops.size())
                        drawn(std::size_t(f.cropIndex), f);
                    continue;
                }
                for (const auto& [sheetId, cropId] : f.patterns) {
                    if (sheetId != sheet.id)
                        continue;
                    for (std::size_t k = 0; k < sheet.crops.size(); ++k)
                        if (sheet.crops[k].id == cropId)
                            drawn(k, f);
                }
            }
    return out;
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
