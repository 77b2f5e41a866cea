// Nocturne's Machinegun game: three monitors (hundreds, tens, ones) with the zombies in front of them.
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

class ObjectNCT_BonusMachinegun : public GameObject {
    APP_GAME_CLASS(ObjectNCT_BonusMachinegun)
public:
    static constexpr std::int32_t kMonitors = 3; // 0 the hundreds (left), 1 the tens, 2 the ones

    ObjectNCT_BonusMachinegun();
    ~ObjectNCT_BonusMachinegun() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;
    virtual void reset();

    void setVisible(bool on);
    void setExtraCardAllowed(bool on) { extraAllowed_ = on; }
    void shoot(std::int32_t monitor);
    void showLeftZombie();
    void aimAgain();
    void reveal(std::int32_t monitor, std::uint32_t digit, bool extraCard, bool unlock);
    // As reveal, every animation at its last frame at once: a resumed game.
    void restore(std::int32_t monitor, std::uint32_t digit, bool extraCard, bool unlock);

    bool isExtraCardAllowed() const { return extraAllowed_; }
    std::int32_t titleBank() const;
    MultiFrameMicaHandle* monitor(std::int32_t m) const;
    MultiFrameMicaHandle* zombie(std::int32_t m) const;
    glb::MicaHandle* card(std::int32_t m) const;

private:
    void showCard(std::int32_t monitor, bool extraCard, bool unlock, bool atEnd);

    std::unique_ptr<MultiFrameMicaHandle> background_;
    std::unique_ptr<glb::MicaHandle> title_;
    std::unique_ptr<MultiFrameMicaHandle> monitors_[kMonitors];
    std::unique_ptr<MultiFrameMicaHandle> zombies_[kMonitors];
    std::unique_ptr<glb::MicaHandle> cards_[kMonitors];
    std::uint32_t digits_[kMonitors] = {};
    bool extraMarks_[kMonitors] = {}, unlockMarks_[kMonitors] = {};
    bool anyExtra_ = false, anyUnlock_ = false, extraAllowed_ = false, shooting_ = false;
    std::int32_t leftZombie_ = 0; // 0 hidden, 1 appearing, 2 waiting
};

} // namespace app
