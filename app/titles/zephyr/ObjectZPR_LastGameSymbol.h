// Zephyr's symbols on the LAST GAME page: the slot titles' last-game display over Zephyr's thirteen symbol scenes.
#pragma once

#include "framework/GameDTI.h"
#include "framework/screen/ObjectLastGameSymbols.h"

namespace app {

class ObjectZPR_LastGameSymbol final : public ObjectLastGameSymbols {
    APP_GAME_CLASS(ObjectZPR_LastGameSymbol)
public:
    static constexpr std::int32_t kSlots = 23, kSymbols = 13;
    ObjectZPR_LastGameSymbol();

protected:
    void loadSymbol(glb::MicaHandle& handle, std::int32_t symbol) override;
};

} // namespace app
