// The LAST GAME page's symbol display of the slot titles: stored symbols at free positions and scales over grey squares.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/GameObject.h"

namespace glb {
class FontTextHandle;
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

// One display slot per symbol the page places. A slot's handle of a symbol is made the first time
// the slot shows that symbol and is kept, so a later page turn only switches which one is drawn;
// a handle is drawn once its picture is in. Nothing is loaded when the test menu opens: the menu
// reads no key until its objects are ready, and every symbol of every slot (165 for Zephyr) kept
// it waiting while the operator's first presses went by. Each slot keeps handles of its own, never
// one shared with another slot: a handle draws at one place per frame. A title's object names its
// symbol pictures (loadSymbol) and its slot and symbol counts; the operations are the same for
// every title. Slot or symbol numbers out of range are ignored.
class ObjectLastGameSymbols : public GameObject {
public:
    static constexpr float kCellSize = 204.0f; // a symbol cell's side at scale 1

    struct Slot {
        std::int32_t symbol = 0;
        std::int32_t x = 0, y = 0; // pixels, the centre
        float scale = 1.0f;
        std::uint8_t shown = 0;
        std::uint8_t framed = 0; // a lit border around the square
    };

    ObjectLastGameSymbols(std::int32_t slots, std::int32_t symbols);
    ~ObjectLastGameSymbols() override;

    bool load() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setDisplayOn(bool on) { displayOn_ = on ? 1 : 0; }
    void clearSlots();
    void setSlotSymbol(std::int32_t slot, std::int32_t symbol);
    void setSlotPosition(std::int32_t slot, std::int32_t x, std::int32_t y);
    void setSlotScale(std::int32_t slot, float scale);
    void setSlotShown(std::int32_t slot, bool on);
    void setSlotFramed(std::int32_t slot, bool on);

    bool isDisplayOn() const { return displayOn_ != 0; }
    std::int32_t slotCount() const { return std::int32_t(slots_.size()); }
    std::int32_t symbolCount() const { return symbols_; }
    const Slot& slot(std::int32_t i) const { return slots_[std::size_t(i)]; }
    // The symbol handles made so far, of every slot.
    std::int32_t handleCount() const;

protected:
    // Starts loading the picture of one symbol into a handle.
    virtual void loadSymbol(glb::MicaHandle& handle, std::int32_t symbol) = 0;
    // A title whose symbol pictures are not in the data set yet names its symbols instead:
    // each is drawn as its name on its square. Null: the pictures are drawn.
    virtual const char* symbolLabel(std::int32_t symbol) const
    {
        (void)symbol;
        return nullptr;
    }
    // The symbol never drawn (its square still is): the title's blank; kNoHiddenSymbol draws every one.
    static constexpr std::int32_t kNoHiddenSymbol = -1;
    void setHiddenSymbol(std::int32_t symbol) { hidden_ = symbol; }

private:
    bool validSlot(std::int32_t slot) const { return slot >= 0 && slot < slotCount(); }
    // The slot's handle of the symbol once its picture can be drawn; the first call starts its load.
    glb::MicaHandle* drawnHandle(std::int32_t slot, std::int32_t symbol);

    struct Picture {
        std::unique_ptr<glb::MicaHandle> handle; // null until the slot first shows the symbol
        std::uint8_t started = 0;                // set to its still first frame
    };

    std::int32_t symbols_;
    std::vector<Slot> slots_;
    std::vector<Picture> pictures_; // slot-major
    std::vector<std::unique_ptr<glb::FontTextHandle>> labels_; // one per slot, for named symbols
    std::unique_ptr<glb::SpriteHandle> squares_;
    std::int32_t hidden_ = 0;
    std::uint8_t displayOn_ = 0;
};

} // namespace app
