// The cabinet objects every title's object directory starts with: the shared head of ObjectAccess<T>.
#pragma once

namespace app {

class GameObject;
class GameObjectManager;
class ObjectWarning;
class ObjectButtomFrame;
class ObjectSettingFrame;
class ObjectGameFrame;
class ObjectAdvertise;
class ObjectUpAdvertise;
class ObjectBigWin;

// Creates nothing and owns nothing: an entry is null while no live object of its name and class
// exists on the current screen. A title's directory extends it with its own entries and fills the
// cabinet's first (findCabinetObjects), then its own, in its directory's order.
class ObjectAccessCabinet {
public:
    ObjectAccessCabinet() = default;
    virtual ~ObjectAccessCabinet() = default;

    ObjectWarning* warning() const { return warning_; }
    ObjectButtomFrame* buttomFrame() const { return buttomFrame_; }
    ObjectSettingFrame* settingFrame() const { return settingFrame_; }
    ObjectGameFrame* gameFrame() const { return gameFrame_; }
    ObjectAdvertise* advertise() const { return advertise_; }
    ObjectUpAdvertise* upAdvertise() const { return upAdvertise_; }
    ObjectBigWin* bigWin() const { return bigWin_; }

protected:
    // ORDER DIRECTORY: the seven cabinet entries, in the order every title's directory begins with.
    void findCabinetObjects();

    // The live object under the name in the screen's object table, when it is of the entry's class.
    template <class T> static void lookUp(const GameObjectManager* objects, const char* name, T*& entry)
    {
        entry = dynamic_cast<T*>(findLive(objects, name));
    }

private:
    static GameObject* findLive(const GameObjectManager* objects, const char* name);

    ObjectWarning* warning_ = nullptr;
    ObjectButtomFrame* buttomFrame_ = nullptr;
    ObjectSettingFrame* settingFrame_ = nullptr;
    ObjectGameFrame* gameFrame_ = nullptr;
    ObjectAdvertise* advertise_ = nullptr;
    ObjectUpAdvertise* upAdvertise_ = nullptr;
    ObjectBigWin* bigWin_ = nullptr;
};

} // namespace app
