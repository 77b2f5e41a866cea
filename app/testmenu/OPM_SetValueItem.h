// The game's numeric items: a number edited digit by digit with SET and CANCEL, and a choice among a range of numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testmenu/OpmStringItem.h"

namespace app {

// The first decide opens an edit; later ones step the digit under the cursor or end the edit on
// SET or CANCEL. The steps work on value_ itself, so during an edit getNumber can return an
// unconfirmed number outside the range. A confirmed one raises the change flag.
class OPM_SetValueItem : public OpmCursorStringItem {
public:
    OPM_SetValueItem(std::string name, std::uint32_t labelId);

    void onTick(std::uint32_t word) override;
    OpmPosition onRender(OpmPosition position) override;
    void onDecide() override;
    void cursorUp() override;
    void cursorDown() override;

    bool setRange(std::int32_t minimum, std::int32_t maximum);
    bool setValue(std::int32_t v);
    using OpmCursorStringItem::setValue;
    std::int32_t getNumber() const { return value_; }
    bool isEditing() const { return editing_ != 0; }
    std::int32_t getDigitCursor() const { return digitCursor_; }
    std::int32_t getDigits() const { return digits_; }

private:
    bool inRange() const { return value_ >= minimum_ && value_ <= maximum_; }

    std::uint8_t editing_ = 0;
    std::int32_t value_ = 0;
    std::int32_t digitCursor_ = 0; // 0..digits-1 a digit, digits SET, digits + 1 CANCEL
    std::int32_t digits_ = 0;
    std::int32_t minimum_ = 0;
    std::int32_t maximum_ = 0;
    std::int32_t savedValue_ = 0;
    // The row's colour when the edit began: it comes back when the edit ends, and the underline
    // uses it even while the row is grey.
    std::uint32_t savedColor_ = 0;
};

// The base keeps an index from 0, and minimum_ turns it into a number. Both limits start at 0, so
// getValue returns the bare index until setRange has run.
class OPM_ToggleValueItem : public OpmToggleItem {
public:
    OPM_ToggleValueItem(std::string name, std::uint32_t labelId, std::int32_t index,
                        const std::vector<std::wstring>& choices);
    bool setRange(std::int32_t minimum, std::int32_t maximum);
    bool setValue(std::int32_t v);
    std::int32_t getValue() const { return index_ + minimum_; }

private:
    std::int32_t minimum_ = 0;
    std::int32_t maximum_ = 0;
};

} // namespace app
