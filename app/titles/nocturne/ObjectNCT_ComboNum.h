// The main screen's combo numbers: loaded and kept hidden, since this title shows no combo count.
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

class ObjectNCT_ComboNum final : public GameObject {
    APP_GAME_CLASS(ObjectNCT_ComboNum)
public:
    static constexpr std::int32_t kNumbers = 3;

    ObjectNCT_ComboNum();
    ~ObjectNCT_ComboNum() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // The win presentation calls these; the cabinet's combo display never shows.
    void resetCombo() {}
    void setCombo(std::int32_t /*row*/, std::uint32_t /*count*/) {}

    ObjNumberMicaHandle* number(std::int32_t i) const;

private:
    std::unique_ptr<ObjNumberMicaHandle> numbers_[kNumbers];
    std::unique_ptr<glb::MicaHandle> locator_;
};

} // namespace app
