// The slot titles' debug overlay: seven status pages over the main screen and the drivers' AUTO SETTING page.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameObject.h"
#include "framework/slot/SlotDebugRow.h"

namespace glb {
class SpriteHandle;
}

namespace app {

class ScreenText;
class SlotDebugDesk;
class SlotDebugTitle;
struct SlotDebugStatus;
struct SlotTitleDebugPage;

// One family for the three titles: a title's overlay names its row and gives its desk and
// title view. It draws nothing and reads no key while its screen has no debug page, which is so
// unless the debug setting is on in PC mode.
class ObjectSlotFrameParam : public GameObject {
public:
    static constexpr std::int32_t kPages = 8;

    ~ObjectSlotFrameParam() override;

    bool load() override;
    bool release() override;
    bool isReady() override { return true; }
    void update() override;
    void draw(glb::SceneHandle* scene) override;

    std::int32_t page() const { return page_; }
    // The page F8 and F9 would reach, at once (the pictures of the pages are made with it).
    void showPage(std::int32_t page) { page_ = page >= 0 && page < kPages ? page : 0; }

protected:
    explicit ObjectSlotFrameParam(const SlotDebugRow& row);
    virtual SlotDebugDesk* desk() = 0;
    virtual SlotDebugTitle* debugTitle() = 0;

private:
    SlotTitleDebugPage* debugPage() const;
    void drawHeader(const SlotDebugStatus& status);
    void drawButtons(const SlotDebugStatus& status, glb::SceneHandle* scene);
    void drawTouch(const SlotDebugStatus& status, glb::SceneHandle* scene);
    void drawBoard(const SlotDebugStatus& status);
    void drawErrors(const SlotDebugStatus& status);
    void drawMeters(const SlotDebugStatus& status);
    void drawAutoSetting(SlotTitleDebugPage& state);
    void drawStripView(int logic, std::int32_t reel, bool switchSelected, float x, float y);
    void drawWindowView(int logic, float x, float y);
    void print(float x, float y, DebugColour c, const char* text);

    const SlotDebugRow& row_;
    std::unique_ptr<glb::SpriteHandle> backdrop_;
    std::unique_ptr<ScreenText> text_;
    std::unique_ptr<glb::SpriteHandle> buttons_;
    std::unique_ptr<glb::SpriteHandle> markers_;
    std::int32_t buttonCount_ = 0;
    std::int32_t blink_ = 0; // 0..29
    std::int32_t page_ = 0;  // 0..7, 0 draws nothing
};

} // namespace app
