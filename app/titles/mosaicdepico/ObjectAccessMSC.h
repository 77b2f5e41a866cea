// MosaicDePico's object directory: typed access for the title's modes to the objects its scenes created.
#pragma once

#include "framework/screen/ObjectAccessCabinet.h"

namespace app {

// Creates nothing and owns nothing: an entry is null while no live object of its name and class
// exists on the current screen. Refresh it (findObjects) whenever the scenes may have changed.
// The title's own display objects join it as they are written.
class ObjectAccessMSC : public ObjectAccessCabinet {
public:
    void findObjects();

    ObjectWarning* getWarning() const { return warning(); }
    ObjectButtomFrame* getButtomFrame() const { return buttomFrame(); }
    ObjectSettingFrame* getSettingFrame() const { return settingFrame(); }
    ObjectGameFrame* getGameFrame() const { return gameFrame(); }
    ObjectAdvertise* getAdvertise() const { return advertise(); }
    ObjectUpAdvertise* getUpAdvertise() const { return upAdvertise(); }
    ObjectBigWin* getBigWin() const { return bigWin(); }
};

} // namespace app
