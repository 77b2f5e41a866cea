// The drawing interface's grid geometry, text alignment in columns and blink-tag replacement.
#include "testmenu/OpmDraw.h"

#include "testmenu/OpmError.h"

namespace {
// a / b to the nearest integer, halves up; 0 for a zero divisor (no grid yet).
std::uint32_t roundedQuotient(std::uint32_t a, std::uint32_t b)
{
    // Adding half the divisor before dividing does the rounding: 1024 / 55 is 18.6 and gives 19.
    // The 64-bit arithmetic keeps the doubled values from overflowing.
    return b == 0 ? 0 : std::uint32_t((2ull * a + b) / (2ull * b));
}

// Replaces every tag and treats them as pairs. With "#" replaced by "*", "a#bc#d" becomes
// "a*bc*d", and with blink set "a   *d": the closing replacement stays visible.
template <class S>
void replaceTags(S* out, const S& source, const S& tag, const S& replacement, bool blink)
{
    if (out == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmDraw::getTextString", "\"Error - Don't set string\\n\"");
        return;
    }
    *out = source;
    // An empty tag would be found at every position, and the loop below would not end.
    if (tag.empty())
        return;
    std::size_t from = 0;
    std::size_t open = S::npos;
    for (;;) {
        const std::size_t at = out->find(tag, from);
        if (at == S::npos)
            break;
        out->replace(at, tag.size(), replacement);
        // The search goes on behind the replacement, so a replacement that contains the tag is not
        // replaced again.
        from = at + replacement.size();
        if (open == S::npos) {
            open = at;
        } else {
            // A completed pair blanks the opening replacement and the enclosed text.
            if (blink)
                out->replace(open, at - open, at - open, typename S::value_type(' '));
            // The next tag opens a new pair. Blanking keeps the length, so the search position is
            // still right; a last tag without a partner is replaced but blanks nothing.
            open = S::npos;
        }
    }
}
} // namespace

void OpmDraw::getTextString(std::wstring* out, const std::wstring& source, const std::wstring& tag,
                            const std::wstring& replacement)
{
    replaceTags(out, source, tag, replacement, blink_ != 0);
}

void OpmDraw::getTextString(std::string* out, const std::string& source, const std::string& tag,
                            const std::string& replacement)
{
    replaceTags(out, source, tag, replacement, blink_ != 0);
}

namespace {
// Align 1 and 3 centre and ignore the given column: 10 characters in 55 columns start at 27 - 5 =
// 22. Align 2 counts the column from the right: column 2 gives 55 - 2 - 10 = 43. Other values
// leave the position alone.
OpmPosition alignColumns(OpmPosition p, std::uint32_t length, std::uint32_t align, std::uint32_t columns)
{
    if (align == 1 || align == 3)
        p.column = columns / 2 - length / 2;
    else if (align == 2)
        p.column = columns - p.column - length;
    return p;
}
} // namespace

OpmPosition OpmDraw::alignText(OpmPosition position, const std::wstring& text, std::uint32_t align)
{
    return alignColumns(position, std::uint32_t(text.size()), align, getColumns());
}

OpmPosition OpmDraw::alignText(OpmPosition position, const std::string& text, std::uint32_t align)
{
    // The length here is in bytes, so a multibyte character counts more than once.
    return alignColumns(position, std::uint32_t(text.size()), align, getColumns());
}

void OpmDraw::setOrientation(std::uint32_t rotated, std::uint32_t width, std::uint32_t height)
{
    // The flag comes before the size, because the cell setters called through setScreenSize use it
    // to pick the field they write.
    rotated_ = rotated;
    if (columns_ == 0)
        columns_ = 55;
    if (rows_ == 0)
        rows_ = 31;
    setScreenSize(width, height);
}

// Passes the stored fields, not the getters, which would hand over exchanged sides when rotated.
void OpmDraw::setOrientation(std::uint32_t rotated) { setOrientation(rotated, width_, height_); }

void OpmDraw::resetOrientation() { setOrientation(0); }

void OpmDraw::drawText(OpmPosition, const std::wstring&, std::uint32_t, std::uint32_t, std::uint32_t) {}
void OpmDraw::drawTextAt(std::int32_t, std::int32_t, std::uint32_t, const std::wstring&) {}
void OpmDraw::drawLine(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t) {}
void OpmDraw::drawTextBox(OpmPosition, const std::wstring&, std::uint32_t) {}
void OpmDraw::drawRect(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::uint32_t) {}

void OpmDraw::setCellWidth(std::uint32_t w)
{
    // Writes the field that getCellWidth() reads under the same flag, so a caller gets back what
    // it set.
    if (rotated_)
        cellHeight_ = w;
    else
        cellWidth_ = w;
}

void OpmDraw::setCellHeight(std::uint32_t h)
{
    if (rotated_)
        cellWidth_ = h;
    else
        cellHeight_ = h;
}

void OpmDraw::setWidth(std::uint32_t w)
{
    width_ = w;
    // Both cell sizes come from the smaller side, so the grid fits a square: 1280 x 1024 with 55
    // columns and 31 rows gives cells of 19 x 33.
    const std::uint32_t m = width_ < height_ ? width_ : height_;
    setCellWidth(roundedQuotient(m, columns_));
    setCellHeight(roundedQuotient(m, rows_));
}

void OpmDraw::setHeight(std::uint32_t h)
{
    height_ = h;
    const std::uint32_t m = width_ < height_ ? width_ : height_;
    setCellWidth(roundedQuotient(m, columns_));
    setCellHeight(roundedQuotient(m, rows_));
}

void OpmDraw::setScreenSize(std::uint32_t w, std::uint32_t h)
{
    setWidth(w);
    // Recomputes the cells with both new sides; after setWidth alone they still rest on the old
    // height.
    setHeight(h);
}

void OpmDraw::setColumns(std::uint32_t n)
{
    columns_ = n;
    const std::uint32_t m = getWidth() < getHeight() ? getWidth() : getHeight();
    setCellWidth(roundedQuotient(m, n));
}

void OpmDraw::setRows(std::uint32_t n)
{
    rows_ = n;
    const std::uint32_t m = getWidth() < getHeight() ? getWidth() : getHeight();
    setCellHeight(roundedQuotient(m, n));
}

// The grid square of the smaller side is centred on the screen.
std::uint32_t OpmDraw::columnToX(std::uint32_t column) const
{
    // On 1280 x 1024 with 19-wide cells, column 10 is at 190 + 128 = 318.
    std::uint32_t x = getCellWidth() * column;
    if (getWidth() > getHeight())
        x += (getWidth() - getHeight()) >> 1;
    return x;
}

std::uint32_t OpmDraw::rowToY(std::uint32_t row) const
{
    std::uint32_t y = getCellHeight() * row;
    // Only a screen taller than wide shifts the rows, so at most one of the two axes has a margin.
    if (getHeight() > getWidth())
        y += (getHeight() - getWidth()) >> 1;
    return y;
}
