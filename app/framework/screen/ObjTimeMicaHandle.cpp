// A clock display: hours, minutes and seconds as digit tracks around two separator tracks.
#include "framework/screen/ObjTimeMicaHandle.h"

#include "framework/screen/ObjNumberMicaHandle.h"

namespace app {

void ObjTimeMicaHandle::setupFromScene()
{
    setCurrentTrackLoop(false);
    _digits = trackCount();
}

void ObjTimeMicaHandle::setSeconds(std::uint32_t seconds)
{
    const std::uint32_t hours = seconds / 3600;
    if (hours > 99) {
        _value = 995959;
        return;
    }
    _value = hours * 10000 + (seconds % 3600) / 60 * 100 + seconds % 60;
}

void ObjTimeMicaHandle::update()
{
    const std::uint32_t shown = _shortForm != 0 ? 4 : 6;
    for (std::uint32_t i = 0; i < shown; ++i) {
        // Tracks 2 and 5 hold the separators.
        const std::uint32_t track = i < 2 ? i : i < 4 ? i + 1 : i + 2;
        setTrackFrame(track, float(decimalDigit(_value, i)));
        applyTrack(track);
    }
    MultiFrameMicaHandle::update();
}

} // namespace app
