// Bet reception's look-up marks on the current screen's bottom frame and game frame.
#include "framework/slot/LookUpMark.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"

namespace app {

namespace {
// Finds the current screen's frame objects by name and passes them the show or hide call. Nothing
// is kept between calls, so a frame is looked up afresh each time. A missing object manager or an
// object of another type gives null, and the callers then do nothing.
template <class T> T* frameObject(const char* name)
{
    GameObjectManager* objects = objectManager();
    return objects ? dynamic_cast<T*>(objects->find(name)) : nullptr;
}
} // namespace

void showFrameLookUpMark(bool gameFrame, std::uint32_t kind)
{
    if (gameFrame) {
        if (auto* frame = frameObject<ObjectGameFrame>("ObjectGameFrame"))
            frame->showLookUpMark(kind);
    } else if (auto* frame = frameObject<ObjectButtomFrame>("ObjectButtomFrame")) {
        // The kind is not used here; only the game frame's mark takes it.
        frame->showLookUpMark();
    }
}

void hideFrameLookUpMarks()
{
    if (auto* frame = frameObject<ObjectButtomFrame>("ObjectButtomFrame"))
        frame->hideLookUpMark();
    if (auto* frame = frameObject<ObjectGameFrame>("ObjectGameFrame"))
        frame->hideLookUpMark();
}

} // namespace app
