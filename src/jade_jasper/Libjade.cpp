// The library object "jade" and the registration of its record classes.
#include "jade_jasper/Libjade.h"

#include "jade_jasper/AnimDatabase.h"

namespace jade {

OBSIDIAN_DEFINE_LIBRARY(Libjade)

Libjade* getLibrary() { return Libjade::get(); }

bool ensureClasses()
{
    if (obsidian::ObjectSystem::getInstance() == nullptr)
        return false;
    return SceneProperty::ensureClass() != nullptr && AnimDatabase::ensureClass() != nullptr &&
           AnimPackage::ensureClass() != nullptr;
}

} // namespace jade
