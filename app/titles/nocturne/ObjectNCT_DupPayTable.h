// Nocturne's double-up pay table beside the reels: eight line-bonus rows with their pays, and the double-up title.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// A declaration is enough for the pointers below; the full type is needed where handles are
// created or destroyed.
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;
class ObjNumberMicaHandle;

class ObjectNCT_DupPayTable : public GameObject {
    APP_GAME_CLASS(ObjectNCT_DupPayTable)
public:
    // Sets the length of numbers_ and the range of row tracks in the .cpp, so both must agree with
    // the scene.
    static constexpr std::int32_t kRows = 8;

    ObjectNCT_DupPayTable();
    // Defined in the .cpp, where the handle types are complete, because unique_ptr cannot delete
    // an incomplete type.
    ~ObjectNCT_DupPayTable() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void openClosePayTable(std::int32_t flag);
    void showPayTableStill(std::int32_t flag);
    void highlightPayRow(std::int32_t row);
    void clearPayHighlights();
    void setPayRowNumber(std::int32_t row, std::uint32_t value);
    void playTitle();

    bool isShown() const { return visible_; }
    bool isOpening() const { return opening_; }
    bool isClosing() const { return closing_; }
    std::int32_t titleState() const { return titleState_; }
    // Null for a row outside 0 to 7, and also before load() or after release().
    ObjNumberMicaHandle* number(std::int32_t row) const;
    MultiFrameMicaHandle* table() const { return table_.get(); }

private:
    std::unique_ptr<MultiFrameMicaHandle> table_;
    std::unique_ptr<ObjNumberMicaHandle> numbers_[kRows];
    std::unique_ptr<glb::MicaHandle> locator_, title_;
    // opening_ and closing_ are never both true: starting one clears the other.
    bool visible_ = false, opening_ = false, closing_ = false;
    std::int32_t titleState_ = 0; // 0 idle, 1 in, 2 hold, 3 out
    std::int32_t titleFrames_ = 0;
};

} // namespace app
