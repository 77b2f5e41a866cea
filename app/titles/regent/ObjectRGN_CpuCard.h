// Regent's computer players' hands as fans of card backs.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "regent/RegentArt.h"

namespace app {
class RegentTable;

class ObjectRGN_CpuCard : public GameObject {
    APP_GAME_CLASS(ObjectRGN_CpuCard)
public:
    ObjectRGN_CpuCard();
    ~ObjectRGN_CpuCard() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void resetCards();
    void dealCard(std::uint32_t group, std::uint32_t card);
    void playOutCard(std::uint32_t group, std::uint32_t card);
    bool refreshFromTable(const RegentTable& table);

private:
    static constexpr std::int32_t kPlayOut = 2; // the fan card's bank that plays it out
    RegentHandles groups_[3];
    std::uint32_t shown_[3] = {};
};

} // namespace app
