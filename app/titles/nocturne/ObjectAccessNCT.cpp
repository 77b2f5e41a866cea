// Nocturne's object directory: typed access for the title's modes to the objects its scenes created.
#include "nocturne/ObjectAccessNCT.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "nocturne/ObjectNCT_Background.h"
#include "nocturne/ObjectNCT_SlotSymbol.h"
#include "nocturne/ObjectNCT_UpAdvertise.h"

namespace app {

void ObjectAccessNCT::findObjects()
{
    const GameObjectManager* o = objectManager();
    // ORDER DIRECTORY
    findCabinetObjects();
    lookUp(o, "ObjectNCT_Background", background_);
    lookUp(o, "ObjectNCT_SlotSymbol", slotSymbol_);
    lookUp(o, "ObjectNCT_UpAdvertise", titleAdvert_);
}

} // namespace app
