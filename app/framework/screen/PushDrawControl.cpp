// Shows a button track pressed for some frames and keeps the button on a locator of another animation.
#include "framework/screen/PushDrawControl.h"

#include "framework/screen/MultiFrameMicaHandle.h"

namespace app {

void PushDrawControl::press(std::uint32_t hold)
{
    holdFrames = hold;
    if (hold != 0 && handle != nullptr)
        handle->setTrackFrame(track, pressedFrame);
}

void PushDrawControl::setEnabled(bool on)
{
    if (handle != nullptr)
        handle->setTrackFrame(track, on ? normalFrame : disabledFrame);
}

void PushDrawControl::update()
{
    if (handle == nullptr)
        return;
    if (parent != nullptr) {
        float m[12];
        parent->getPartTransformAtTrack(m, parentTrack, 0, parentPart);
        handle->setMatrix(m);
    }
    if (holdFrames > 0) {
        --holdFrames;
        if (holdFrames == 0)
            handle->setTrackFrame(track, normalFrame);
    }
}

} // namespace app
