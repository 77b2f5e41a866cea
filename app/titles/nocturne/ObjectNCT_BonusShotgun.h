// Nocturne's Shotgun game: three zombies, one shot, every target's value and extra card revealed.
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
class ObjNumberMicaHandle;

// One game runs as setExtraCardAllowed(), show(), shoot(), then reveal() for the targets, and
// hide() at the end. The values and cards come from the caller; the class keeps only the pick and
// the title's state.
class ObjectNCT_BonusShotgun : public GameObject {
    APP_GAME_CLASS(ObjectNCT_BonusShotgun)
public:
    static constexpr std::int32_t kTargets = 3;

    ObjectNCT_BonusShotgun();
    ~ObjectNCT_BonusShotgun() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // Only stores the flag. The title follows it the next time a bank is chosen, in show(),
    // shoot() or update().
    void setExtraCardAllowed(bool on) { extraAllowed_ = on; }
    void show();
    void hide();
    void shoot(std::int32_t target);
    void reveal(std::int32_t target, std::uint32_t value, bool extraCard);

    // False for an index out of range as well as for a target not shot at. The pick stays set
    // after hide(), until the next show().
    bool isPicked(std::int32_t target) const { return target >= 0 && target < kTargets && picked_[target]; }
    MultiFrameMicaHandle* zombie(std::int32_t target) const;
    ObjNumberMicaHandle* number(std::int32_t target) const;
    glb::MicaHandle* card(std::int32_t target) const;
    glb::MicaHandle* title() const { return title_.get(); }

private:
    std::unique_ptr<glb::MicaHandle> background_, title_;
    std::unique_ptr<MultiFrameMicaHandle> zombies_[kTargets];
    std::unique_ptr<ObjNumberMicaHandle> numbers_[kTargets];
    std::unique_ptr<glb::MicaHandle> cards_[kTargets];
    // shooting_ is true from shoot() until the next show() and holds back the waiting title.
    bool extraAllowed_ = false, shooting_ = false;
    bool picked_[kTargets] = {};
};

} // namespace app
