// MosaicDePico's symbols on the LAST GAME page: the slot titles' last-game display with 36 cells and linked-cell frames.
#pragma once

#include "framework/GameDTI.h"
#include "framework/screen/ObjectLastGameSymbols.h"

namespace app {

class ObjectMSC_LastGameSymbol final : public ObjectLastGameSymbols {
    APP_GAME_CLASS(ObjectMSC_LastGameSymbol)
public:
    static constexpr std::int32_t kSlots = 36, kSymbols = 10;
    ObjectMSC_LastGameSymbol();

    // MosaicDePico's names of the shared operations.
    void setEnabled(bool on) { setDisplayOn(on); }
    void setCell(std::int32_t i, bool visible, bool framed)
    {
        setSlotShown(i, visible);
        setSlotFramed(i, framed);
    }
    void clearCells() { clearSlots(); }
    void setCellSymbol(std::int32_t i, std::int32_t id) { setSlotSymbol(i, id); }
    void setCellScale(std::int32_t i, float scale) { setSlotScale(i, scale); }
    void setCellPosition(std::int32_t i, std::int32_t x, std::int32_t y) { setSlotPosition(i, x, y); }

protected:
    void loadSymbol(glb::MicaHandle& handle, std::int32_t symbol) override;
};

} // namespace app
