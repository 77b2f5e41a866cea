// MosaicDePico's object directory: typed access for the title's modes to the objects its scenes created.
#include "mosaicdepico/ObjectAccessMSC.h"

namespace app {

void ObjectAccessMSC::findObjects()
{
    // ORDER DIRECTORY
    findCabinetObjects();
}

} // namespace app
