// Nocturne's pay table on the upper screen: every symbol's pays at the bet, the rows of the winning symbols lit.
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

class ObjectNCT_PayTable : public GameObject {
    APP_GAME_CLASS(ObjectNCT_PayTable)
public:
    static constexpr std::int32_t kRows = 11, kScatterNumbers = 3, kSymbolNumbers = 24;

    ObjectNCT_PayTable();
    ~ObjectNCT_PayTable() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // A count other than 3 and 4 lights the five-of-a-kind bank and pay.
    void highlightRow(std::uint32_t symbol, std::uint32_t count);
    void resetHighlights();
    // Ids 1 to 8 and 11 (the scatter) only.
    void setPayNumber(std::uint32_t symbol, std::uint32_t count, std::uint32_t value);

    // The row of a symbol id, -1 for none.
    static std::int32_t rowOf(std::uint32_t symbol);
    bool isHighlighted(std::int32_t row) const { return row >= 0 && row < kRows && lit_[row] != 0; }
    std::uint32_t rowBank(std::int32_t row) const { return row >= 0 && row < kRows ? bank_[row] : 0; }
    // The number of a symbol and count (null for none).
    ObjNumberMicaHandle* payNumber(std::uint32_t symbol, std::uint32_t count) const;

private:
    void playRow(std::int32_t row, std::uint32_t bank, bool loop);

    std::unique_ptr<glb::MicaHandle> background_;
    std::unique_ptr<glb::MicaHandle> rows_[kRows];
    std::unique_ptr<ObjNumberMicaHandle> scatter_[kScatterNumbers];
    std::unique_ptr<ObjNumberMicaHandle> symbols_[kSymbolNumbers];
    std::uint32_t lit_[kRows] = {};
    std::uint32_t bank_[kRows] = {};
};

} // namespace app
