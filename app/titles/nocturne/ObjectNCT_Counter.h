// Nocturne's counter on the main screen: the bet level's multiplier, the bet per unit and the bonus total.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class ObjNumberMicaHandle;

class ObjectNCT_Counter : public GameObject {
    APP_GAME_CLASS(ObjectNCT_Counter)
public:
    static constexpr std::int32_t kNumbers = 3; // 0 the multiplier, 1 the bet per unit, 2 the bonus total

    ObjectNCT_Counter();
    ~ObjectNCT_Counter() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void showMain();
    void showBonus();
    void hideCounter();

    // The total bet's multiplier of bet level 1..5: 1, 3, 9, 15, 25.
    static std::uint32_t levelMultiplier(std::uint32_t level);
    ObjNumberMicaHandle* number(std::int32_t i) const;
    glb::MicaHandle* background() const { return background_.get(); }

private:
    std::unique_ptr<glb::MicaHandle> background_;
    std::unique_ptr<ObjNumberMicaHandle> numbers_[kNumbers];
    std::unique_ptr<glb::MicaHandle> locator_;
};

} // namespace app
