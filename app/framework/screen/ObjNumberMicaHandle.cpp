// A number display: one digit track per decimal place, shown at once or counted towards a target.
#include "framework/screen/ObjNumberMicaHandle.h"

namespace app {

std::uint32_t decimalDigitCount(std::uint32_t v)
{
    std::uint32_t n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
}

std::uint32_t decimalDigit(std::uint32_t v, std::uint32_t i)
{
    for (std::uint32_t k = 0; k < i && v != 0; ++k)
        v /= 10;
    return v % 10;
}

void ObjNumberMicaHandle::setupFromScene()
{
    setCurrentTrackLoop(false);
    _digits = trackCount();
}

void ObjNumberMicaHandle::setValueImmediate(std::uint32_t v)
{
    _target = v;
    _shown = v;
    _counting = 0;
    _redraw = 1;
}

void ObjNumberMicaHandle::setValue(std::uint32_t v)
{
    _target = v;
    _counting = _target != _shown ? 1 : 0;
    // The first step comes one interval from now.
    _framesLeft = _interval == 0 ? 1 : _interval;
}

std::uint32_t ObjNumberMicaHandle::limitToDigits(std::uint32_t v) const
{
    if (_digits == 0)
        return 0;
    if (decimalDigitCount(v) <= _digits)
        return v;
    std::uint64_t limit = 1;
    for (std::uint32_t k = 0; k < _digits && limit <= 0xFFFFFFFFull; ++k)
        limit *= 10;
    return limit > 0xFFFFFFFFull ? 0xFFFFFFFFu : std::uint32_t(limit - 1);
}

void ObjNumberMicaHandle::update()
{
    std::uint32_t value = _target;
    if (_counting != 0 && _framesLeft > 0) {
        --_framesLeft;
        if (_framesLeft > 0)
            return; // waiting for the next step: nothing else moves this frame
        if (_target > _shown)
            value = _target - _shown > _step ? _shown + _step : _target;
        else
            value = _shown - _target > _step ? _shown - _step : _target;
        _framesLeft = _interval;
    }
    if (value != _shown || _redraw != 0) {
        std::uint32_t drawn = decimalDigitCount(value);
        if (drawn > _digits)
            drawn = _digits;
        if (drawn < _minimumDigits + 1)
            drawn = _minimumDigits + 1;
        if (_zeroFill != 0 || drawn > _digits)
            drawn = _digits;
        for (std::uint32_t i = 0; i < drawn; ++i) {
            setTrackFrame(i, float(decimalDigit(value, i)));
            applyTrack(i);
        }
        _shown = value;
        _redraw = 0;
        if (_shown == _target)
            _counting = 0;
        // The highest digit's track decides which digits show; it was applied last.
        if (drawn > 0)
            selectTrack(drawn - 1);
    }
    MultiFrameMicaHandle::update();
}

} // namespace app
