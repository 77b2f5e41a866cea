// Nocturne's symbols on the LAST GAME page: the slot titles' last-game display with Nocturne's twelve symbol ids.
#pragma once

#include "framework/GameDTI.h"
#include "framework/screen/ObjectLastGameSymbols.h"

namespace app {

class ObjectNCT_LastGameSymbol final : public ObjectLastGameSymbols {
    APP_GAME_CLASS(ObjectNCT_LastGameSymbol)
public:
    static constexpr std::int32_t kSlots = 23, kSymbols = 13;
    ObjectNCT_LastGameSymbol();

    // Nocturne's names of the shared operations.
    void setActive(bool on) { setDisplayOn(on); }
    void setCellPosition(std::int32_t cell, std::int32_t x, std::int32_t y) { setSlotPosition(cell, x, y); }
    void setCellSymbol(std::int32_t cell, std::int32_t id) { setSlotSymbol(cell, id); }
    void setCellScale(std::int32_t cell, float scale) { setSlotScale(cell, scale); }
    void setCellVisible(std::int32_t cell, bool on) { setSlotShown(cell, on); }
    void hideAllCells() { clearSlots(); }

protected:
    void loadSymbol(glb::MicaHandle& handle, std::int32_t symbol) override;
};

} // namespace app
