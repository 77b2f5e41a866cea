// Nocturne's object directory: typed access for the title's modes to the objects its scenes created.
#pragma once

#include "framework/screen/ObjectAccessCabinet.h"

namespace app {

class ObjectNCT_Background;
class ObjectNCT_SlotSymbol;
class ObjectNCT_UpAdvertise;

// Creates nothing and owns nothing: an entry is null while no live object of its name and class
// exists on the current screen. Refresh it (findObjects) whenever the scenes may have changed.
class ObjectAccessNCT : public ObjectAccessCabinet {
public:
    void findObjects();

    ObjectNCT_Background* background() const { return background_; }
    ObjectNCT_SlotSymbol* slotSymbol() const { return slotSymbol_; }
    ObjectNCT_UpAdvertise* titleAdvert() const { return titleAdvert_; }

private:
    // ORDER DIRECTORY: the entries in the order findObjects fills them.
    ObjectNCT_Background* background_ = nullptr;
    ObjectNCT_SlotSymbol* slotSymbol_ = nullptr;
    ObjectNCT_UpAdvertise* titleAdvert_ = nullptr;
};

} // namespace app
