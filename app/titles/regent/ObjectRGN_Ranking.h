// Regent's ranking board: ten rows of a REGAL level and how many streaks reached it.
#pragma once

#include <cstdint>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "regent/RegentArt.h"

namespace app {

class ObjectRGN_Ranking : public GameObject {
    APP_GAME_CLASS(ObjectRGN_Ranking)
public:
    ObjectRGN_Ranking();
    ~ObjectRGN_Ranking() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setShown(bool on) { shown_ = on ? 1 : 0; }
    void showBoard() { h_.playThen(0, 0, 1); }
    void hideBoard() { h_.playThenHide(0, 2); }
    void showBase(std::uint32_t style) { h_.playThen(1, style ? 3 : 0, style ? 4 : 1); }
    void hideBase(std::uint32_t style) { h_.playThenHide(1, style ? 5 : 2); }
    // Row i: the picture of a level 2..30 and its count (at most 99999); anything else changes nothing.
    void setRow(std::uint32_t row, std::uint32_t level, std::uint32_t count);
    std::uint32_t shownCount(std::uint32_t row) const { return std::uint32_t(counts_.value(row)); }
    // The banks the board and its base were last set to.
    std::uint32_t boardBank() const { return h_.bank(0); }
    std::uint32_t baseBank() const { return h_.bank(1); }

private:
    RegentHandles h_, pictures_;
    RegentNumbers counts_;
    std::uint8_t shown_ = 0;
};

} // namespace app
