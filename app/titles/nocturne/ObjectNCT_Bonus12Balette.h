// Nocturne's 12 Balette game: twelve zombies shot one by one until END, the values and the extra card on them.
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

class ObjectNCT_Bonus12Balette : public GameObject {
    APP_GAME_CLASS(ObjectNCT_Bonus12Balette)
public:
    static constexpr std::int32_t kTargets = 12;

    ObjectNCT_Bonus12Balette();
    ~ObjectNCT_Bonus12Balette() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;
    void reset();

    void setVisible(bool on);
    void setExtraCardAllowed(bool on) { extraAllowed_ = on; }
    void shoot(std::int32_t target);
    void aimAgain();
    void reveal(std::int32_t target, std::uint32_t value, bool extraCard, bool end, bool shot);
    // A resumed hit: the zombie at the end of its hit at once, then as reveal.
    void restore(std::int32_t target, std::uint32_t value, bool extraCard, bool end, bool shot);

    glb::MicaHandle* zombie(std::int32_t t) const;
    ObjNumberMicaHandle* smallNumber(std::int32_t t) const;
    ObjNumberMicaHandle* largeNumber(std::int32_t t) const;
    glb::MicaHandle* card() const { return card_.get(); }
    glb::MicaHandle* endMark() const { return end_.get(); }
    bool isExtraCardAllowed() const { return extraAllowed_; }

private:
    std::unique_ptr<MultiFrameMicaHandle> background_;
    std::unique_ptr<glb::MicaHandle> title_, card_, end_;
    std::unique_ptr<glb::MicaHandle> zombies_[kTargets];
    std::unique_ptr<ObjNumberMicaHandle> small_[kTargets], large_[kTargets];
    bool extraAllowed_ = false, shooting_ = false;
};

} // namespace app
