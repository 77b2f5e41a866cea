// Zephyr's pay table on the upper screen: every pay times the bet per line, the rows the game hits lit.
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

class ObjectZPR_PayTable : public GameObject {
    APP_GAME_CLASS(ObjectZPR_PayTable)
public:
    static constexpr std::int32_t kCells = 27;

    ObjectZPR_PayTable();
    ~ObjectZPR_PayTable() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void slidePayTable(bool in);
    void setPayTableShown(bool on);
    void highlightPayCell(std::int32_t row);
    void clearPayHighlights();
    void setPayValue(std::int32_t row, std::uint32_t value);
    // Every pay row of the main game times bet, at once (rows past the table stay as they are).
    void setPayTableValues(std::uint32_t bet);

    // Pay row r sits on line r mod 9 of the printed table, in column r / 9.
    static std::uint32_t highlightTrack(std::int32_t row) { return std::uint32_t(3 + 3 * (row % 9) + row / 9); }
    static std::int32_t valueCast(std::int32_t row) { return 62 + 3 * (row % 9) + row / 9; }

    bool isShown() const { return shown_ != 0; }
    bool isSlidingIn() const { return slidingIn_ != 0; }
    bool isSlidingOut() const { return slidingOut_ != 0; }
    MultiFrameMicaHandle* table() const { return table_.get(); }
    ObjNumberMicaHandle* value(std::int32_t row) const;

private:
    std::unique_ptr<glb::MicaHandle> backdrops_[2];
    std::unique_ptr<MultiFrameMicaHandle> table_;
    std::unique_ptr<ObjNumberMicaHandle> values_[kCells];
    std::uint8_t shown_ = 0, slidingIn_ = 0, slidingOut_ = 0;
};

} // namespace app
