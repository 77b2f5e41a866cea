// Digit-by-digit editing of a number (digits wrap 9 to 0 without carry; SET only in range) and range toggles.
#include "testmenu/OPM_SetValueItem.h"

#include <cstdio>

#include "testmenu/OPM_Draw.h"
#include "testmenu/OpmMenu.h"

namespace app {

// Until its owner calls setRange the item holds the single-value range 100..100, so it reads 100
// and setValue takes no other number.
OPM_SetValueItem::OPM_SetValueItem(std::string name, std::uint32_t labelId)
    : OpmCursorStringItem(std::move(name), labelId, std::wstring())
{
    setRange(100, 100);
    value_ = 100;
}

bool OPM_SetValueItem::setRange(std::int32_t minimum, std::int32_t maximum)
{
    // A refused range leaves the old limits, value and digit count as they were.
    if (minimum > maximum)
        return false;
    minimum_ = minimum;
    maximum_ = maximum;
    if (!inRange())
        value_ = minimum_;
    // The width comes from the maximum alone: 250 goes 250, 25, 2 and gives 3 digits. The unsigned
    // cast makes a negative maximum count as ten digits instead of ending the loop at once.
    digits_ = 1;
    for (std::uint32_t m = std::uint32_t(maximum); m >= 10; m /= 10)
        ++digits_;
    digitCursor_ = digits_ + 1;
    return true;
}

bool OPM_SetValueItem::setValue(std::int32_t v)
{
    if (v < minimum_ || v > maximum_)
        return false;
    value_ = v;
    return true;
}

void OPM_SetValueItem::onTick(std::uint32_t word)
{
    OpmCursorItem::onTick(word);
    char format[8];
    // The print format is itself printed first: 3 digits give "%03lu", so 42 reads 042 and every
    // digit keeps a fixed column for onRender's underline. The fixed ten-digit form ignores the
    // extra argument.
    std::snprintf(format, sizeof format, digits_ >= 1 && digits_ <= 9 ? "%%0%dlu" : "%%010lu", digits_);
    char text[64];
    std::snprintf(text, sizeof text, format, static_cast<unsigned long>(std::uint32_t(value_)));
    std::string s = text;
    if (editing_)
        s += "   SET CANCEL";
    std::wstring wide;
    convertText(wide, s);
    OpmCursorStringItem::setValue(wide);
}

void OPM_SetValueItem::onDecide()
{
    if (!editing_) {
        // Editing opens on CANCEL, so a second decide without moving leaves the number alone.
        digitCursor_ = digits_ + 1;
        savedValue_ = value_;
        editing_ = 1;
        savedColor_ = getColor();
        return;
    }
    if (digitCursor_ == digits_) {
        editing_ = 0;
        // The range is checked here and not at each digit, because a number may have to pass
        // through values outside it on the way. A SET outside the range falls back to the saved
        // value and raises no change flag.
        if (inRange())
            setChanged(1);
        else
            value_ = savedValue_;
        setColor(savedColor_);
    } else if (digitCursor_ == digits_ + 1) {
        value_ = savedValue_;
        editing_ = 0;
        setColor(savedColor_);
    } else {
        // p is the place value of the digit under the cursor: with 3 digits and the cursor on 0 it
        // is 100. 150 then becomes 250, while 950 has a 9 there, loses 900 and becomes 50.
        std::int32_t p = 1;
        for (std::int32_t i = 0; i < digits_ - digitCursor_ - 1; ++i)
            p *= 10;
        const std::int32_t digit = (value_ / p) % 10;
        value_ += digit == 9 ? -9 * p : p;
    }
}

void OPM_SetValueItem::cursorUp()
{
    if (!editing_) {
        OpmCursorItem::cursorUp();
        return;
    }
    // Moving up does not pass over SET as cursorDown does; onDecide covers a SET reached with a
    // number outside the range.
    digitCursor_ = digitCursor_ == 0 ? digits_ + 1 : digitCursor_ - 1;
}

void OPM_SetValueItem::cursorDown()
{
    if (!editing_) {
        OpmCursorItem::cursorDown();
        return;
    }
    digitCursor_ += 1;
    // With 3 digits and a number outside the range the cursor goes from 2 straight to 4, CANCEL.
    if (digitCursor_ == digits_ && !inRange())
        digitCursor_ += 1;
    if (digitCursor_ >= digits_ + 2)
        digitCursor_ = 0;
}

OpmPosition OPM_SetValueItem::onRender(OpmPosition position)
{
    const OpmPosition result = OpmCursorStringItem::onRender(position);
    OpmTest* test = getMenu() ? getMenu()->getOwner() : nullptr;
    // The underline needs the cell sizes of OPM_Draw; on another kind of target the row is drawn
    // without it.
    auto* draw = test ? dynamic_cast<OPM_Draw*>(test->getDraw()) : nullptr;
    if (draw == nullptr || !editing_)
        return result;
    setColor(inRange() ? savedColor_ : 0xFF808080);
    std::uint32_t column = 0, width = 1;
    const std::uint32_t b = getValueColumn();
    // The offsets follow the text built in onTick and must change with it: in "042   SET CANCEL"
    // SET starts at 6 = 3 + 3 and CANCEL at 10 = 3 + 7.
    if (digitCursor_ < digits_) {
        column = b + std::uint32_t(digitCursor_);
    } else if (digitCursor_ == digits_) {
        column = b + std::uint32_t(digits_) + 3;
        width = 3;
    } else {
        column = b + std::uint32_t(digits_) + 7;
        width = 6;
    }
    const std::uint32_t cw = draw->getCellWidth(), ch = draw->getCellHeight();
    const std::int32_t x0 = std::int32_t(draw->columnToX(position.column) + column * cw + 3);
    const std::int32_t x1 = x0 + std::int32_t(width * cw);
    for (std::uint32_t dy : {4u, 5u}) {
        const std::int32_t y = std::int32_t(draw->rowToY(position.row) + ch + dy);
        draw->drawLine(x0, y, x1, y, savedColor_);
    }
    return result;
}

OPM_ToggleValueItem::OPM_ToggleValueItem(std::string name, std::uint32_t labelId, std::int32_t index,
                                         const std::vector<std::wstring>& choices)
    : OpmToggleItem(std::move(name), labelId, index, choices)
{
}

// The choices become the decimal texts of the numbers, both ends included. The index is not set
// here, so a caller follows with setValue to point the row at its number again.
bool OPM_ToggleValueItem::setRange(std::int32_t minimum, std::int32_t maximum)
{
    if (minimum > maximum)
        return false;
    maximum_ = maximum;
    minimum_ = minimum;
    std::vector<std::wstring> list;
    for (std::int32_t i = 0; i < maximum - minimum + 1; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "%d", minimum + i);
        std::wstring wide;
        convertText(wide, text);
        list.push_back(wide);
    }
    setChoices(list);
    return true;
}

bool OPM_ToggleValueItem::setValue(std::int32_t v)
{
    if (v < minimum_ || v > maximum_)
        return false;
    // In the range 1..99 the number 12 becomes index 11; getValue adds the minimum back.
    index_ = v - minimum_;
    return true;
}

} // namespace app
