// A masked number-entry display: one track per typed character, digits or the mask frame.
#pragma once

#include "framework/screen/MultiFrameMicaHandle.h"

namespace app {

class ObjPasswordMicaHandle : public MultiFrameMicaHandle {
public:
    static constexpr std::size_t kTextField = 64; // bytes, the last one always the end

    ObjPasswordMicaHandle();
    void update() override;
    void setupFromScene() override;

    // Shown for a non-empty text; a text past 63 characters is cut there.
    void setText(const char* text);
    void setDigitsVisible(bool on) { _visible = on ? 1 : 0; }
    const char* text() const { return _text; }
    std::uint32_t digitCount() const { return _digits; }

private:
    std::uint32_t _digits = 0;
    std::uint8_t _visible = 1;
    char _text[kTextField];
};

} // namespace app
