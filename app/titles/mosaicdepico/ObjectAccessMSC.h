// MosaicDePico's object directory: typed access for the title's modes to the objects its scenes created.
#pragma once

namespace app {

class ObjectWarning;
class ObjectButtomFrame;
class ObjectSettingFrame;
class ObjectGameFrame;
class ObjectAdvertise;
class ObjectUpAdvertise;
class ObjectBigWin;

// Creates nothing and owns nothing: an entry is null while no live object of its name and class
// exists on the current screen. Refresh it (findObjects) whenever the scenes may have changed.
// The title's own display objects join it as they are written.
class ObjectAccessMSC {
public:
    ObjectAccessMSC() = default;
    virtual ~ObjectAccessMSC() = default;

    void findObjects();

    ObjectWarning* getWarning() const { return warning_; }
    ObjectButtomFrame* getButtomFrame() const { return buttomFrame_; }
    ObjectSettingFrame* getSettingFrame() const { return settingFrame_; }
    ObjectGameFrame* getGameFrame() const { return gameFrame_; }
    ObjectAdvertise* getAdvertise() const { return advertise_; }
    ObjectUpAdvertise* getUpAdvertise() const { return upAdvertise_; }
    ObjectBigWin* getBigWin() const { return bigWin_; }

private:
    // ORDER DIRECTORY: the entries in the order findObjects fills them.
    ObjectWarning* warning_ = nullptr;
    ObjectButtomFrame* buttomFrame_ = nullptr;
    ObjectSettingFrame* settingFrame_ = nullptr;
    ObjectGameFrame* gameFrame_ = nullptr;
    ObjectAdvertise* advertise_ = nullptr;
    ObjectUpAdvertise* upAdvertise_ = nullptr;
    ObjectBigWin* bigWin_ = nullptr;
};

} // namespace app
