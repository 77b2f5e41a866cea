// What the game-logic holders read from the cabinet: the selected title, the bonus-reel setting, the clock.
#pragma once

#include <cstdint>

namespace app {

// Title ids as backup block 1 stores them; any other value plays Zephyr.
enum GameTitle : uint8_t {
    kGameZephyr = 0,
    kGameNocturne = 1,
    kGameMosaicDePico = 2,
    kGameRegent = 3,
    kGameDecaPoker = 4,
    kGameTitleCount = 5,
};

// Out-of-range ids are treated as Zephyr.
constexpr GameTitle gameTitleOf(uint32_t id)
{
    return id < kGameTitleCount ? static_cast<GameTitle>(id) : kGameZephyr;
}

// Filled by the cabinet layer over its backup blocks and system clock, so
// the framework does not depend on them.
class GameLogicContext {
public:
    virtual ~GameLogicContext() = default;
    virtual uint8_t selectedGame() const = 0;           // setting block: selected title
    virtual uint32_t coinBonusSlotSetting() const = 0;  // setting block: coin bonus slot setting
    virtual int64_t currentTime() const = 0;            // local time, seconds since 1970
    // The title's PAYOUT RATIO SETTING choice (byte 0 of its Setting block), read when its
    // core is built. Contexts without title settings answer the default choice, 3.
    virtual uint8_t payoutChoice(GameTitle title) const
    {
        (void)title;
        return 3;
    }
    // The debug overlay, drivers, keys and automatic players of every title: only when the
    // configuration script enables them and never on a platform cabinet.
    virtual bool debugDriversEnabled() const { return false; }
};

// Every generator owner seeds with the low 32 bits of the local time at its construction.
inline uint32_t timeSeed(const GameLogicContext& context)
{
    return static_cast<uint32_t>(context.currentTime());
}

}  // namespace app
