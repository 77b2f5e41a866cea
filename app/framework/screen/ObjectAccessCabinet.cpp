// The cabinet objects every title's object directory starts with, found on the current screen.
#include "framework/screen/ObjectAccessCabinet.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ObjectBigWin.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectSettingFrame.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "framework/screen/ObjectWarning.h"

namespace app {

// Fills the cabinet entries by looking up fixed names in the object manager. Each lookup passes
// through here, where a missing manager becomes null, and the result is then cast to the entry's
// class. An absent object, or one of another class, therefore leaves its entry null.
GameObject* ObjectAccessCabinet::findLive(const GameObjectManager* objects, const char* name)
{
    return objects != nullptr ? objects->find(name) : nullptr;
}

void ObjectAccessCabinet::findCabinetObjects()
{
    // Each call overwrites all the entries, so calling again replaces pointers found earlier.
    const GameObjectManager* o = objectManager();
    lookUp(o, "ObjectWarning", warning_);
    lookUp(o, "ObjectButtomFrame", buttomFrame_);
    lookUp(o, "ObjectSettingFrame", settingFrame_);
    lookUp(o, "ObjectGameFrame", gameFrame_);
    lookUp(o, "ObjectAdvertise", advertise_);
    lookUp(o, "ObjectUpAdvertise", upAdvertise_);
    lookUp(o, "ObjectBigWin", bigWin_);
}

} // namespace app
