// MosaicDePico's upper-screen pay table: every ANY and line pay times the bet, lit by what the game pays.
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
class SlotLogic;

// Keeps a number handle for each pay and moves it by casts of separate marker scenes. Use load(),
// then isReady() until it is true, then onStart(); a win goes through showWins(), endWinDisplay()
// and resetDisplay(). Those calls write the state arrays, and update() reads them to choose the
// tracks.
class ObjectMSC_PayTable final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_PayTable)
public:
    // The 49 ANY pays are 7 counts by 7 groups, and kRows serves both. kPops matches the groups,
    // because a group takes at most one marker.
    static constexpr std::uint32_t kAnyPays = 49, kLinePays = 8, kRows = 7, kPops = 7, kFixedParts = 5;
    // The values are track offsets inside a row's block of five, so they cannot be renumbered
    // freely.
    enum RowState : std::uint8_t { Rest = 0, Lit = 1, Closing = 3, NotHit = 4 };

    ObjectMSC_PayTable();
    // Defaulted in the .cpp because the handle classes are merely declared here, and unique_ptr
    // needs the complete type to delete.
    ~ObjectMSC_PayTable() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // ANY pay n (count 9 - n / 7, group 6 - n % 7) and line pay j (pay row j) times the bet, at once.
    void setPayValues(const SlotLogic& logic, std::uint32_t bet);
    void showWins(const SlotLogic& logic, std::uint32_t bet);
    void endWinDisplay();
    void resetDisplay();

    const ObjNumberMicaHandle* anyPay(std::uint32_t n) const;
    const ObjNumberMicaHandle* linePay(std::uint32_t j) const;
    bool isAnyPayDimmed(std::uint32_t n) const;
    bool isLinePayDimmed(std::uint32_t j) const;
    // Row k is count 9 - k. groupRowState() takes the group number itself, although group g stands
    // in column 6 - g of the ANY pays.
    RowState countRowState(std::uint32_t k) const { return k < kRows ? RowState(countState_[k]) : Rest; }
    RowState groupRowState(std::uint32_t g) const { return g < kRows ? RowState(groupState_[g]) : Rest; }
    RowState lineRowState(std::uint32_t r) const { return r < kLinePays ? RowState(lineState_[r]) : Rest; }
    // The ANY pay a pop marker carries (-1 free).
    std::int32_t popPay(std::uint32_t marker) const { return marker < kPops ? popOf_[marker] : -1; }
    // Goes false at endWinDisplay(), while the dimming of the other line pays stays.
    bool isLineHit(std::uint32_t j) const { return j < kLinePays && lineHit_[j] != 0; }
    std::uint32_t backgroundTrack() const;

private:
    void playTitle(glb::MicaHandle& title, std::int32_t bank, bool loop);
    void stepTitle(glb::MicaHandle& title);
    void setRowState(MultiFrameMicaHandle& rows, std::uint8_t* states, std::uint32_t row, RowState s, bool play,
                     bool loop);

    std::unique_ptr<MultiFrameMicaHandle> background_, countRows_, groupRows_, anyLines_, numberPlaces_, lineRows_;
    std::unique_ptr<glb::MicaHandle> anyTitle_, lineTitle_;
    std::unique_ptr<ObjNumberMicaHandle> anyPays_[kAnyPays], linePays_[kLinePays];
    std::unique_ptr<glb::MicaHandle> fixedParts_[kFixedParts];
    std::unique_ptr<glb::MicaHandle> pops_[kPops];
    std::int32_t popOf_[kPops] = {-1, -1, -1, -1, -1, -1, -1};
    std::unique_ptr<glb::MicaHandle> lineMarkers_[kLinePays];
    std::uint8_t lineHit_[kLinePays] = {};
    std::uint8_t countState_[kRows] = {}, groupState_[kRows] = {}, lineState_[kLinePays] = {};
    std::uint8_t anyDimmed_[kAnyPays] = {}, lineDimmed_[kLinePays] = {};
};

} // namespace app
