// MosaicDePico's object directory: typed access for the title's modes to the objects its scenes created.
#include "mosaicdepico/ObjectAccessMSC.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "mosaicdepico/ObjectMSC_Background.h"
#include "mosaicdepico/ObjectMSC_FreeSpinFrame.h"
#include "mosaicdepico/ObjectMSC_Logo.h"
#include "mosaicdepico/ObjectMSC_Message.h"
#include "mosaicdepico/ObjectMSC_Pico.h"
#include "mosaicdepico/ObjectMSC_PosePanel.h"
#include "mosaicdepico/ObjectMSC_ReelFrame.h"
#include "mosaicdepico/ObjectMSC_SlotSymbol.h"
#include "mosaicdepico/ObjectMSC_HitList.h"
#include "mosaicdepico/ObjectMSC_PayTable.h"
#include "mosaicdepico/ObjectMSC_DupTopFrame.h"
#include "mosaicdepico/ObjectMSC_DupPayTable.h"

namespace app {

// Refreshes the title's object pointers in one pass: the cabinet's own entries first, then the
// title's, each looked up in the object manager by a name string that must match its member's
// class. The getters only return what the last pass stored, so a pointer read after a scene change
// is current only if this has run again.
void ObjectAccessMSC::findObjects()
{
    const GameObjectManager* o = objectManager();
    // ORDER DIRECTORY
    findCabinetObjects();
    // An entry is null on a screen that lacks the object, so code using a getter has to allow for
    // that.
    lookUp(o, "ObjectMSC_Background", background_);
    lookUp(o, "ObjectMSC_SlotSymbol", slotSymbol_);
    lookUp(o, "ObjectMSC_ReelFrame", reelFrame_);
    lookUp(o, "ObjectMSC_Logo", logo_);
    lookUp(o, "ObjectMSC_FreeSpinFrame", freeSpinFrame_);
    lookUp(o, "ObjectMSC_PosePanel", posePanel_);
    lookUp(o, "ObjectMSC_Pico", pico_);
    lookUp(o, "ObjectMSC_Message", message_);
    lookUp(o, "ObjectMSC_HitList", hitList_);
    lookUp(o, "ObjectMSC_PayTable", payTable_);
    lookUp(o, "ObjectMSC_DupTopFrame", dupTopFrame_);
    lookUp(o, "ObjectMSC_DupPayTable", dupPayTable_);
}

} // namespace app
