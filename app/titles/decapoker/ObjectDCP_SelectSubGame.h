// The choice between the two pay schedules, DEUCES WILD and 4 OF A KIND SPECIAL.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MicaAnimeControl;

class ObjectDCP_SelectSubGame : public GameObject {
    APP_GAME_CLASS(ObjectDCP_SelectSubGame)
public:
    // Banks of the choice.
    enum Bank : std::uint32_t { kIdle, kOpening, kWaiting, kFourKindChosen, kDeucesChosen };

    ObjectDCP_SelectSubGame();
    ~ObjectDCP_SelectSubGame() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void openChoice();
    // True once the opening has played and the choice waits.
    bool isChoiceOpen() const;
    // s: 0 DEUCES WILD, 1 4 OF A KIND SPECIAL; any other value changes nothing.
    void chooseSchedule(std::uint32_t s);
    // The opening played backward from its last frame.
    void closeChoice();
    bool isChoosing() const { return choosing_ != 0; }

private:
    std::unique_ptr<glb::MicaHandle> choice_;
    std::unique_ptr<MicaAnimeControl> control_;
    std::uint8_t choosing_ = 0;
};

} // namespace app
