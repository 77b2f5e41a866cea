// Nocturne's three doors: one bonus game behind each, the used ones marked.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;

// The caller drives the doors: setVisible(true) starts a new choice, setDoorAvailable() and
// setDoorUsed() set each door's look, and chooseDoor() opens one. Which doors are used is not kept
// in a member here; it shows only in the background's tracks.
class ObjectNCT_BonusSelect : public GameObject {
    APP_GAME_CLASS(ObjectNCT_BonusSelect)
public:
    ObjectNCT_BonusSelect();
    // Defined in the .cpp, where the handle types are complete, as the unique_ptr members need
    // that to delete them.
    ~ObjectNCT_BonusSelect() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setVisible(bool on);
    // Door d: 0 LEFT, 1 MIDDLE, 2 RIGHT.
    void setDoorAvailable(std::int32_t d);
    void chooseDoor(std::int32_t d);
    void setDoorUsed(std::int32_t d);

    // Stays true from chooseDoor() until the next setVisible(true) or onStart(). It tells that a
    // door was chosen, not which one.
    bool isDoorChosen() const { return chosen_; }
    MultiFrameMicaHandle* background() const { return background_.get(); }
    glb::MicaHandle* title() const { return title_.get(); }

private:
    std::unique_ptr<MultiFrameMicaHandle> background_;
    std::unique_ptr<glb::MicaHandle> title_;
    bool chosen_ = false;
};

} // namespace app
