// A rolling number: each digit track scrolls towards its digit, wrapping past 9.
#include "framework/screen/ObjScrollNumMicaHandle.h"

#include "framework/screen/ObjNumberMicaHandle.h"

namespace app {

// Rolls a number by keeping one position per decimal digit, digit d resting at d *
// _framesPerDigit. Each update steps the positions that are off target, applies the changed tracks
// and selects the highest handled digit. This set-up sizes both vectors to the track count, so it
// must come before values are placed.
void ObjScrollNumMicaHandle::setupFromScene()
{
    setCurrentTrackLoop(false);
    _digits = trackCount();
    _positions.assign(_digits, 0);
    _changed.assign(_digits, 0);
}

std::uint32_t ObjScrollNumMicaHandle::digitsToHandle() const
{
    if (_zeroFill != 0)
        return _digits;
    std::uint32_t n = decimalDigitCount(_value);
    if (n > _digits)
        n = _digits;
    // The minimum is one less than the digits handled: with the default 2 and five tracks, the
    // value 7 uses three.
    if (n < _minimumDigits + 1)
        n = _minimumDigits + 1;
    return n > _digits ? _digits : n;
}

void ObjScrollNumMicaHandle::setValueImmediate(std::uint32_t v)
{
    _value = v;
    for (std::uint32_t i = 0; i < _digits; ++i) {
        _positions[i] = decimalDigit(v, i) * _framesPerDigit;
        _changed[i] = 1;
    }
}

void ObjScrollNumMicaHandle::setValue(std::uint32_t v)
{
    if (v < _value)
        setValueImmediate(v);
    else
        _value = v;
}

void ObjScrollNumMicaHandle::update()
{
    const std::uint32_t handled = digitsToHandle();
    const std::uint32_t wrap = 10 * _framesPerDigit;
    bool lowerMoved = false;
    for (std::uint32_t i = 0; i < handled; ++i) {
        const std::uint32_t target = decimalDigit(_value, i) * _framesPerDigit;
        if (_positions[i] != target) {
            _positions[i] += _scrollStep;
            // Rolling from 9 to 2 runs from 270 to 295, turns to 0 at 300 and climbs to 60. The
            // step of 5 divides 30, so a position meets its target exactly, as the test above
            // requires.
            if (_positions[i] >= wrap)
                _positions[i] = 0;
            _changed[i] = 1;
            lowerMoved = true;
        }
    }
    // The highest digit redraws with any roll below it, so the shown width follows.
    if (lowerMoved && handled > 0)
        _changed[handled - 1] = 1;
    for (std::uint32_t i = 0; i < _digits; ++i) {
        if (_changed[i] == 0)
            continue;
        setTrackFrame(i, float(_positions[i]));
        applyTrack(i);
    }
    if (handled > 0)
        selectTrack(handled - 1);
    MultiFrameMicaHandle::update();
    for (auto& c : _changed)
        c = 0;
}

} // namespace app
