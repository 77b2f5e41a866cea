// The double-up pay table: seven pays sliding in beside the reels, the hit row highlighted.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace app {

// Holds the handles and flags of a seven-row pay table whose rows can be lit one by one. Callers
// start a slide or set the table directly, and update() later moves the flags on. The handle types
// are only forward declared here, so the constructor and destructor are defined in the source
// file, where unique_ptr sees the complete types.
class MultiFrameMicaHandle;
class ObjNumberMicaHandle;

class ObjectZPR_DupPayTable : public GameObject {
    APP_GAME_CLASS(ObjectZPR_DupPayTable)
public:
    static constexpr std::uint32_t kRows = 7;

    ObjectZPR_DupPayTable();
    ~ObjectZPR_DupPayTable() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void slideDupPayTable(bool in);
    void setDupPayTableShown(bool shown);
    void highlightDupPayRow(std::uint32_t row);
    void clearDupPayHighlights();
    void setDupPayValue(std::uint32_t row, std::uint32_t value);

    bool isShown() const { return _shown != 0; }
    bool isSlidingIn() const { return _slidingIn != 0; }
    bool isSlidingOut() const { return _slidingOut != 0; }
    MultiFrameMicaHandle* table() const { return _table.get(); }
    // Null for a row past the last, and before load() or after release().
    ObjNumberMicaHandle* value(std::uint32_t row) const { return row < kRows ? _values[row].get() : nullptr; }

private:
    std::unique_ptr<MultiFrameMicaHandle> _table;
    std::unique_ptr<ObjNumberMicaHandle> _values[kRows];
    // _shown stays 1 during a slide in either direction.
    std::uint8_t _shown = 0, _slidingIn = 0, _slidingOut = 0;
};

} // namespace app
