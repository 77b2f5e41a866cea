// Regent's player character and frame and the computer players' frames and faces.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "regent/RegentArt.h"

namespace app {

class ObjectRGN_CharaFrame : public GameObject {
    APP_GAME_CLASS(ObjectRGN_CharaFrame)
public:
    ObjectRGN_CharaFrame();
    ~ObjectRGN_CharaFrame() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void resetFrames();
    void showTurn(std::uint32_t seat);
    void showOpponentDone(std::uint32_t seat);
    void showOpponentFace(std::uint32_t opponent, std::uint32_t bank);
    void showPlayerChara(bool regal, std::uint32_t kind);

private:
    RegentHandles h_;
    std::uint32_t faceTimers_[3] = {};
};

} // namespace app
