// The main screen's animated backdrop behind the reels: the backdrop, the bet level's side panels, the explanations.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace app {

class MultiFrameMicaHandle;

class ObjectNCT_Background final : public GameObject {
    APP_GAME_CLASS(ObjectNCT_Background)
public:
    ObjectNCT_Background();
    ~ObjectNCT_Background() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // The side panels of bet level 1 to 5 (track level - 1), from their first frame.
    void setSideLevel(std::uint32_t level);

    std::uint32_t sideTrack() const;
    std::uint32_t explanationTrack() const { return std::uint32_t(explanation_); }

private:
    std::unique_ptr<MultiFrameMicaHandle> back_, side_, panels_;
    std::int32_t frames_ = 0;
    std::int32_t explanation_ = 0;
};

} // namespace app
