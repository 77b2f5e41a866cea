// Value items: label and value composed into one line, and the column rule that places them as two pieces.
#include "testmenu/OpmStringItem.h"

#include "testmenu/OpmDraw.h"
#include "testmenu/OpmLocale.h"

// Draws lines that pair a label with a value, and keeps the value text or the toggle's current
// choice. Each onRender asks opmLayoutValue twice: first with a grid width of 0, just to learn
// whether the line is one piece and belongs to the base class, then with the real column count to
// get positions. drawValuePieces places the parts and takes the label drawing as a callback, so
// that cursor lines can add their mark. Ids and multibyte texts become wide text at the moment
// they are set, so the locale's converter has to be installed before that.
std::wstring OpmText::resolve() const
{
    switch (form) {
    case Form::Id:
        return OpmLocale::load(id);
    case Form::Wide:
        return wide;
    case Form::Multibyte:
        break;
    }
    return OpmLocale::convert(multibyte);
}

// Callers pass the line's column as c, the grid's column count as w, the line width as l, the
// value's offset as b, the value's alignment as m and the item's alignment as a. Columns returned
// with alignment 2 count from the grid's right edge, the others from its left edge.
OpmValueLayout opmLayoutValue(std::uint32_t c, std::uint32_t w, std::uint32_t l, std::uint32_t b, std::uint32_t m,
                              std::uint32_t a, std::uint32_t valueLength)
{
    OpmValueLayout r;
    // An empty value, or fields that don't set the value apart from the label, give one piece.
    // Neither this test nor any later choice of kind looks at w, which is what lets callers probe
    // with a width of 0.
    if ((l == 0 && b == 0) || valueLength == 0 || (b == 0 && m == 0 && a == 0) || (b == 0 && m == 2 && a == 2))
        return r; // one piece, as the base class draws it
    r.kind = OpmValueLayout::TwoPieces;
    if (a == 0) {
        // With w 64, c 5 and l 30 the line ends at column 35, so a right-aligned value gets 64 - 5
        // - 30 = 29 from the right edge. In the other branch, with b 20, the value starts at
        // column 25.
        if (l != 0 && m == 2)
            r = {OpmValueLayout::TwoPieces, c, 0, w - c - l, 2};
        else
            r = {OpmValueLayout::TwoPieces, c, 0, c + b, 0};
    } else if (a == 2) {
        // The mirror image: with w 64, c 4 and l 30 the label starts at column 30 and the value
        // sits 4 from the right edge. In the other branch, with b 20, the label sits 24 from the
        // right edge and the value 4.
        if (l != 0 && m == 0)
            r = {OpmValueLayout::TwoPieces, w - c - l, 0, c, 2};
        else
            r = {OpmValueLayout::TwoPieces, c + b, 2, c, 2};
    } else if (l == 0) {
        // Unsigned halving: a line wider than the grid wraps as the cabinet's own arithmetic does.
        const std::uint32_t s = (w - valueLength - b) / 2;
        // With w 64, valueLength 6 and b 20, s is 19 and the value starts at 39, which leaves 19
        // columns on either side.
        r = {OpmValueLayout::TwoPieces, s, 0, s + b, 0};
    } else {
        // With w 64 and l 30 the line starts at column 17. An m of 2 puts the value 17 from the
        // right edge, a b of 20 puts it at column 37, and with neither the whole text is placed at
        // 17.
        const std::uint32_t s = (w - l) / 2;
        if (m == 2)
            r = {OpmValueLayout::TwoPieces, s, 0, s, 2};
        else if (b != 0)
            r = {OpmValueLayout::TwoPieces, s, 0, s + b, 0};
        else
            r = {OpmValueLayout::WholeAt, s, 0, 0, 0};
    }
    return r;
}

namespace {
// Draws a value line as two pieces (or the whole text at the centred column); false when the
// layout says one piece, which the caller then draws as its base class does.
template <class Item, class DrawLabel>
bool drawValuePieces(const Item& item, OpmDraw* draw, OpmPosition p, const std::wstring& value,
                     const OpmValueLayout& lay, DrawLabel drawLabel)
{
    if (lay.kind == OpmValueLayout::OnePiece)
        return false;
    // The callback takes an empty string as a request for the label alone and any other text as
    // the text to draw. The whole line is therefore passed here, and an empty string below.
    if (lay.kind == OpmValueLayout::WholeAt) {
        drawLabel(OpmPosition(lay.labelColumn, p.row), item.getDisplayText(), 0u);
        return true;
    }
    drawLabel(OpmPosition(lay.labelColumn, p.row), std::wstring(), lay.labelAlign);
    // drawPiece is protected and out of reach for this helper, so the colour choice that
    // currentColor makes is repeated through the public getters.
    draw->drawText(OpmPosition(lay.valueColumn, p.row), value, item.isDisabled() ? item.getDisabledColor() : item.getColor(),
                   lay.valueAlign, item.getDrawParam());
    return true;
}
} // namespace

// ---- OpmStringItem ------------------------------------------------------------------------------

OpmStringItem::OpmStringItem(std::string name, const OpmText& label, const OpmText& value)
    : OpmItem(std::move(name), label.resolve()), value_(value.resolve())
{
    kind_ = opm_kind::kString;
}

void OpmStringItem::setLabel(std::uint32_t id) { setLabel(OpmLocale::load(id)); }
void OpmStringItem::setLabel(const std::wstring& label)
{
    if (label != label_)
        label_ = label;
}
void OpmStringItem::setLabel(const std::string& label) { setLabel(OpmLocale::convert(label)); }
void OpmStringItem::setValue(std::uint32_t id) { setValue(OpmLocale::load(id)); }
void OpmStringItem::setValue(const std::wstring& value)
{
    if (value != value_)
        value_ = value;
}
void OpmStringItem::setValue(const std::string& value) { setValue(OpmLocale::convert(value)); }

OpmPosition OpmStringItem::onRender(OpmPosition position)
{
    if (!visible_)
        return position;
    const OpmValueLayout lay = opmLayoutValue(position.column, 0, fields_.lineWidth, fields_.valueColumn,
                                              fields_.valueAlign, align_, std::uint32_t(value_.size()));
    // Only the kind of this first layout is used, as its columns were worked out for a width of 0.
    // The drawing object is fetched after this test because a one-piece line needs no column
    // count.
    if (lay.kind == OpmValueLayout::OnePiece)
        return OpmItem::onRender(position);
    OpmDraw* draw = drawTarget("OpmStringItem::onRender");
    if (draw == nullptr)
        return position;
    const OpmValueLayout real = opmLayoutValue(position.column, draw->getColumns(), fields_.lineWidth,
                                               fields_.valueColumn, fields_.valueAlign, align_,
                                               std::uint32_t(value_.size()));
    // The result can be ignored: the two layout calls differ only in width, so the kind can't have
    // turned into OnePiece.
    drawValuePieces(*this, draw, position, value_, real, [&](OpmPosition at, const std::wstring& whole, std::uint32_t al) {
        drawPiece(draw, at, whole.empty() ? label_ : whole, al);
    });
    return OpmPosition(position.column, position.row + 1);
}

// ---- OpmCursorStringItem ------------------------------------------------------------------------

OpmCursorStringItem::OpmCursorStringItem(std::string name, const OpmText& label, std::wstring value)
    : OpmCursorItem(std::move(name), label.resolve()), value_(std::move(value))
{
}

void OpmCursorStringItem::setLabel(std::uint32_t id) { setLabel(OpmLocale::load(id)); }
// The base setter updates display_ along with label_, and display_ is what the label piece is
// drawn from.
void OpmCursorStringItem::setLabel(const std::wstring& label) { OpmCursorItem::setLabel(label); }
void OpmCursorStringItem::setLabel(const std::string& label) { setLabel(OpmLocale::convert(label)); }
void OpmCursorStringItem::setValue(std::uint32_t id) { setValue(OpmLocale::load(id)); }
void OpmCursorStringItem::setValue(const std::wstring& value)
{
    if (value != value_)
        value_ = value;
}
void OpmCursorStringItem::setValue(const std::string& value) { setValue(OpmLocale::convert(value)); }


OpmPosition OpmCursorStringItem::onRender(OpmPosition position)
{
    if (!visible_)
        return position;
    if (opmLayoutValue(position.column, 0, fields_.lineWidth, fields_.valueColumn, fields_.valueAlign, align_,
                       std::uint32_t(value_.size()))
            .kind == OpmValueLayout::OnePiece)
        return OpmCursorItem::onRender(position);
    OpmDraw* draw = drawTarget("OpmCursorStringItem::onRender");
    if (draw == nullptr)
        return position;
    const OpmValueLayout lay = opmLayoutValue(position.column, draw->getColumns(), fields_.lineWidth,
                                              fields_.valueColumn, fields_.valueAlign, align_,
                                              std::uint32_t(value_.size()));
    drawValuePieces(*this, draw, position, value_, lay, [&](OpmPosition at, const std::wstring& whole, std::uint32_t al) {
        // On a left-aligned line the mark takes the line's own column and the label starts two
        // further on, while the value's column doesn't move: at column 5 with a value offset of 20
        // they are at 5, 7 and 25.
        drawWithMark(draw, at, whole.empty() ? display_ : whole, al);
    });
    return OpmPosition(position.column, position.row + 1);
}

// ---- OpmToggleItem ------------------------------------------------------------------------------

OpmToggleItem::OpmToggleItem(std::string name, std::uint32_t labelId, std::int32_t index,
                             const std::vector<std::wstring>& choices)
    : OpmCursorItem(std::move(name), labelId), count_(std::uint32_t(choices.size())), choices_(choices)
{
    kind_ = opm_kind::kToggle;
    // Clamping reads count_, which the initialiser list has already set.
    index_ = clampIndex(index);
}

std::int32_t OpmToggleItem::clampIndex(std::int32_t i) const
{
    // With three choices, 7 becomes 2 and -1 becomes 0. An empty list also gives 0, so an index of
    // 0 doesn't prove that a choice exists.
    if (i <= 0 || count_ == 0)
        return 0;
    if (i >= std::int32_t(count_))
        return std::int32_t(count_) - 1;
    return i;
}

std::wstring OpmToggleItem::currentChoice() const
{
    // For an empty list the text is empty, which sends onRender down the one-piece path.
    return index_ >= 0 && std::uint32_t(index_) < count_ ? choices_[std::size_t(index_)] : std::wstring();
}

void OpmToggleItem::setLabel(std::uint32_t id) { setLabel(OpmLocale::load(id)); }
void OpmToggleItem::setLabel(const std::wstring& label) { OpmCursorItem::setLabel(label); }
void OpmToggleItem::setLabel(const std::string& label) { setLabel(OpmLocale::convert(label)); }

void OpmToggleItem::selectNext()
{
    index_ += 1;
    // Wraps from the last choice to the first: with three choices, 2 goes to 3 and then to 0. An
    // empty list ends at 0 as well.
    if (std::uint32_t(index_) >= count_)
        index_ = 0;
    // The mark is set even when a single choice wraps onto itself, whereas setIndex and setChoices
    // leave it alone.
    setChanged(1);
}

void OpmToggleItem::setIndex(std::int32_t i) { index_ = clampIndex(i); }

void OpmToggleItem::setChoices(const std::vector<std::uint32_t>& ids)
{
    std::vector<std::wstring> texts;
    for (std::uint32_t id : ids)
        texts.push_back(OpmLocale::load(id));
    setChoices(texts);
}

void OpmToggleItem::setChoices(const std::vector<std::wstring>& choices)
{
    choices_ = choices;
    count_ = std::uint32_t(choices_.size());
    // Any earlier selection is dropped, even if the same text is in the new list.
    setIndex(0);
}

void OpmToggleItem::setChoices(const std::vector<std::string>& choices)
{
    std::vector<std::wstring> texts;
    for (const std::string& c : choices)
        texts.push_back(OpmLocale::convert(c));
    setChoices(texts);
}

OpmPosition OpmToggleItem::onRender(OpmPosition position)
{
    if (!visible_)
        return position;
    // Taken once, so that both layout calls and the drawing work from the same text and length.
    const std::wstring value = currentChoice();
    if (opmLayoutValue(position.column, 0, fields_.lineWidth, fields_.valueColumn, fields_.valueAlign, align_,
                       std::uint32_t(value.size()))
            .kind == OpmValueLayout::OnePiece)
        return OpmCursorItem::onRender(position);
    OpmDraw* draw = drawTarget("OpmToggleItem::onRender");
    if (draw == nullptr)
        return position;
    const OpmValueLayout lay = opmLayoutValue(position.column, draw->getColumns(), fields_.lineWidth,
                                              fields_.valueColumn, fields_.valueAlign, align_,
                                              std::uint32_t(value.size()));
    drawValuePieces(*this, draw, position, value, lay, [&](OpmPosition at, const std::wstring& whole, std::uint32_t al) {
        drawWithMark(draw, at, whole.empty() ? display_ : whole, al);
    });
    return OpmPosition(position.column, position.row + 1);
}
