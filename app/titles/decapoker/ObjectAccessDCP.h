// Deca poker's object directory: typed access for the title's modes to the objects its scenes created.
#pragma once

namespace app {

class GameObject;
class ObjectAdvertise;
class ObjectBigWin;
class ObjectButtomFrame;
class ObjectGameFrame;
class ObjectSettingFrame;
class ObjectUpAdvertise;
class ObjectWarning;

// ORDER DIRECTORY: the entries in their look-up order. The title's own objects are reached as
// game objects until their classes stand on their own.
class ObjectAccessDCP {
public:
    void findObjects();

    ObjectWarning* warning() const { return warning_; }
    ObjectButtomFrame* buttomFrame() const { return buttomFrame_; }
    ObjectSettingFrame* settingFrame() const { return settingFrame_; }
    ObjectGameFrame* gameFrame() const { return gameFrame_; }
    ObjectAdvertise* advertise() const { return advertise_; }
    ObjectUpAdvertise* upAdvertise() const { return upAdvertise_; }
    ObjectBigWin* bigWin() const { return bigWin_; }

private:
    ObjectWarning* warning_ = nullptr;
    ObjectButtomFrame* buttomFrame_ = nullptr;
    ObjectSettingFrame* settingFrame_ = nullptr;
    ObjectGameFrame* gameFrame_ = nullptr;
    ObjectAdvertise* advertise_ = nullptr;
    ObjectUpAdvertise* upAdvertise_ = nullptr;
    ObjectBigWin* bigWin_ = nullptr;
};

} // namespace app
