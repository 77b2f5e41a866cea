// What every slot title shows alike through the cabinet's objects of its screen.
#include "framework/slot/SlotTitle.h"

#include "framework/screen/ObjectAccessCabinet.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectUpAdvertise.h"

namespace app {

// Passes presentation requests on to the screen's cabinet objects, asked for on each call; where
// the access object or a frame is absent, that part of the request does nothing.
void SlotTitle::flashGameFrameButton(std::uint32_t button)
{
    const ObjectAccessCabinet* objects = cabinetObjects();
    if (ObjectGameFrame* frame = objects != nullptr ? objects->gameFrame() : nullptr)
        frame->triggerButtonEffect(button);
}

void SlotTitle::startDemoAdverts(bool mainScreen)
{
    const ObjectAccessCabinet* objects = cabinetObjects();
    if (objects == nullptr)
        return;
    if (ObjectAdvertise* advert = objects->advertise(); advert != nullptr && mainScreen)
        advert->play();
    // The upper advertisement starts whatever mainScreen says; the flag holds back only the main
    // one.
    if (ObjectUpAdvertise* up = objects->upAdvertise()) {
        up->startAnimation();
        up->setIdPanelVisible(false);
    }
}

} // namespace app
