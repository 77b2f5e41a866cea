// Nocturne's object directory: typed access for the title's modes to the objects its scenes created.
#pragma once

namespace app {

class ObjectWarning;
class ObjectButtomFrame;
class ObjectSettingFrame;
class ObjectGameFrame;
class ObjectAdvertise;
class ObjectUpAdvertise;
class ObjectBigWin;
class ObjectNCT_Background;
class ObjectNCT_UpAdvertise;

// Creates nothing and owns nothing: an entry is null while no live object of its name and class
// exists on the current screen. Refresh it (findObjects) whenever the scenes may have changed.
class ObjectAccessNCT {
public:
    ObjectAccessNCT() = default;
    virtual ~ObjectAccessNCT() = default;

    void findObjects();

    ObjectWarning* warning() const { return warning_; }
    ObjectButtomFrame* buttomFrame() const { return buttomFrame_; }
    ObjectSettingFrame* settingFrame() const { return settingFrame_; }
    ObjectGameFrame* gameFrame() const { return gameFrame_; }
    ObjectAdvertise* advertise() const { return advertise_; }
    ObjectUpAdvertise* upAdvertise() const { return upAdvertise_; }
    ObjectBigWin* bigWin() const { return bigWin_; }
    ObjectNCT_Background* background() const { return background_; }
    ObjectNCT_UpAdvertise* titleAdvert() const { return titleAdvert_; }

private:
    // ORDER DIRECTORY: the entries in the order findObjects fills them.
    ObjectWarning* warning_ = nullptr;
    ObjectButtomFrame* buttomFrame_ = nullptr;
    ObjectSettingFrame* settingFrame_ = nullptr;
    ObjectGameFrame* gameFrame_ = nullptr;
    ObjectAdvertise* advertise_ = nullptr;
    ObjectUpAdvertise* upAdvertise_ = nullptr;
    ObjectBigWin* bigWin_ = nullptr;
    ObjectNCT_Background* background_ = nullptr;
    ObjectNCT_UpAdvertise* titleAdvert_ = nullptr;
};

} // namespace app
