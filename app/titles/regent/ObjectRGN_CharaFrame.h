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
    void restPlayerFrame() { h_.showStopped(kPlayerFrame, 0); }
    void restFrames();
    // Every opponent frame but the given seat's (0..3) back at rest.
    void restOtherFrames(std::uint32_t seat);
    void showTurn(std::uint32_t seat);
    void showOpponentDone(std::uint32_t seat);
    void showOpponentBack(std::uint32_t seat);
    void showPlayerFrameIn() { h_.playThen(kPlayerFrame, 3, 4); }
    // Opponent 0..2's face on bank 0..15; any bank but 8 returns to 0 after a second.
    void showOpponentFace(std::uint32_t opponent, std::uint32_t bank);
    void showPlayerPose() { h_.play(kChara, 8); }
    void showPlayerChara(bool regal, std::uint32_t kind);

    std::uint32_t faceBank(std::uint32_t opponent) const { return opponent < 3 ? h_.bank(kFace + opponent) : 0; }
    // The computer player's frame bank (0..2).
    std::uint32_t frameBank(std::uint32_t opponent) const { return opponent < 3 ? h_.bank(kFrame + opponent) : 0; }

private:
    static constexpr std::size_t kEffect = 0, kChara = 1, kFace = 2, kPlayerFrame = 5, kFrame = 6;
    RegentHandles h_;
    std::uint32_t faceTimers_[3] = {}; // 60ths left on each face
};

} // namespace app
