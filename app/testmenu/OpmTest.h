// The menu library's root: the stack of menus, the named data objects and the button word.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class OpmDraw;
class OpmMenu;

// Column and row in character cells of the drawing object.
struct OpmPosition {
    std::uint32_t column = 0;
    std::uint32_t row = 0;
    OpmPosition() = default;
    OpmPosition(std::uint32_t c, std::uint32_t r) : column(c), row(r) {}
    bool operator==(const OpmPosition&) const = default;
};

// Bits of the button word that the root hands to its top menu.
namespace opm_bit {
constexpr std::uint32_t kHeldMask = 0x3F;
constexpr std::uint32_t kDecide = 1u << 13; // button 5 newly pressed
constexpr std::uint32_t kCoExit = 1u << 26; // the menu above was removed this tick
constexpr std::uint32_t kExit = 1u << 27;   // the receiver leaves at the next tick
constexpr std::uint32_t kEnter = 1u << 28;  // the receiver was put on top this tick
constexpr std::uint32_t kPrevious = 1u << 29;
constexpr std::uint32_t kNext = 1u << 30;
constexpr std::uint32_t kUnderCursor = 1u << 31;
constexpr std::uint32_t pressed(unsigned b) { return 1u << (b + 8); }
constexpr std::uint32_t trigger(unsigned b) { return 1u << (b + 16); }
} // namespace opm_bit

// A data object that pages share through the root, found by its name.
class OpmData {
public:
    explicit OpmData(std::string name) : name_(std::move(name)) {}
    virtual ~OpmData() = default;
    const std::string& getName() const { return name_; }

private:
    std::string name_;
};

// Owns none of its menus, data objects or drawing object: their creators delete them.
class OpmTest {
public:
    static constexpr std::uint8_t kRepeatDelay = 60;   // ticks (30 fps): two seconds to the first repeat
    static constexpr std::uint8_t kRepeatInterval = 6; // then five repeats a second

    explicit OpmTest(OpmDraw* draw);
    virtual ~OpmTest() = default;
    // The depth after the tick: 0 once the last menu has gone, -1 when a queued push had no menu.
    virtual std::int32_t onTick(std::uint32_t input);
    virtual OpmPosition onRender(OpmPosition start);

    // Queues the menu for the next tick; depth + 1, or -1 for a null menu.
    std::int32_t addMenu(OpmMenu* menu);
    void requestExit() { exitState_ = 1; }

    void addData(OpmData* data);
    OpmData* getData(const std::string& name) const;

    OpmDraw* getDraw() const { return draw_; }
    std::int32_t getDepth() const { return depth_; }
    OpmMenu* getTopMenu() const { return menus_.empty() ? nullptr : menus_.back(); }

private:
    std::uint8_t holdCounters_[8] = {};
    std::uint8_t repeatDelay_;
    std::uint8_t repeatInterval_;
    std::uint32_t lastWord_ = 0;
    std::uint32_t exitState_ = 0; // 0 idle, 1 requested, 2 being delivered
    std::uint32_t pushPending_ = 0;
    std::uint32_t popPending_ = 0;
    std::int32_t depth_ = 0;
    std::uint32_t firstTick_ = 1;
    std::vector<OpmMenu*> menus_;
    OpmMenu* pendingMenu_ = nullptr;
    OpmDraw* draw_;
    std::vector<OpmData*> data_;
};
