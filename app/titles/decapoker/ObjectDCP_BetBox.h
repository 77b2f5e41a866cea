// The bet per hand shown on each of the ten hands, and on hand 1 of the high layer.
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

// Both boxes: a box, one-digit numbers at the casts of the places animation (never drawn).
class DecaBetBoxes {
public:
    DecaBetBoxes(const char* boxScene, std::uint32_t numbers);
    ~DecaBetBoxes();
    void load();
    bool isReady() const;
    // shown: the box's and the numbers' visibility at start.
    void start(bool shown);
    void setValues(std::uint32_t v);
    void setVisible(bool on);
    void update();
    void draw(glb::SceneHandle* scene);
    void release();

private:
    const char* boxScene_;
    std::uint32_t count_;
    std::unique_ptr<glb::MicaHandle> box_, places_;
    std::unique_ptr<ObjNumberMicaHandle> numbers_[10];
};

class ObjectDCP_BetBox : public GameObject {
    APP_GAME_CLASS(ObjectDCP_BetBox)
public:
    ObjectDCP_BetBox();
    ~ObjectDCP_BetBox() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setBetValues(std::uint32_t v) { boxes_.setValues(v); }
    // Then every number shows block 0's bet per hand.
    void setBetBoxVisible(bool on);

private:
    DecaBetBoxes boxes_;
};

class ObjectDCP_PlayerHandBetBox : public GameObject {
    APP_GAME_CLASS(ObjectDCP_PlayerHandBetBox)
public:
    ObjectDCP_PlayerHandBetBox();
    ~ObjectDCP_PlayerHandBetBox() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setBetValue(std::uint32_t v) { boxes_.setValues(v); }
    void setHandBetVisible(bool on);

private:
    DecaBetBoxes boxes_;
};

} // namespace app
