// A masked number-entry display: one track per typed character, digits or the mask frame.
#include "framework/screen/ObjPasswordMicaHandle.h"

#include <cstring>

namespace app {

namespace {
constexpr float kMaskFrame = 10.0f; // also what a character other than a digit shows
}

ObjPasswordMicaHandle::ObjPasswordMicaHandle() { std::memset(_text, 0, sizeof _text); }

void ObjPasswordMicaHandle::setupFromScene()
{
    setCurrentTrackLoop(false);
    _digits = trackCount();
}

void ObjPasswordMicaHandle::setText(const char* text)
{
    const bool empty = text == nullptr || text[0] == '\0';
    setVisible(!empty);
    std::memset(_text, 0, sizeof _text);
    if (empty)
        return;
    std::size_t n = 0;
    while (n < kTextField - 1 && text[n] != '\0')
        ++n;
    std::memcpy(_text, text, n); // the field keeps its end
}

void ObjPasswordMicaHandle::update()
{
    const std::size_t length = std::strlen(_text);
    std::uint32_t drawn = std::uint32_t(length);
    if (drawn > _digits)
        drawn = _digits;
    for (std::uint32_t i = 0; i < drawn; ++i) {
        const char c = _text[length - 1 - i];
        const float frame = _visible != 0 && c >= '0' && c <= '9' ? float(c - '0') : kMaskFrame;
        setTrackFrame(i, frame);
        applyTrack(i);
    }
    if (drawn > 0)
        selectTrack(drawn - 1);
    MultiFrameMicaHandle::update();
}

} // namespace app
