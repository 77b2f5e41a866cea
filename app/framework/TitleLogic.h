// The hooks through which the game-logic and debug-page holders create and drive each title's core.
#pragma once

#include <cstdint>

#include "framework/GameLogicContext.h"

namespace app {

class Random;

// A title's game core. Each core owns its own generator; the holder draws
// and discards one value of it every frame.
class TitleGameCore {
public:
    virtual ~TitleGameCore() = default;
    virtual Random& random() = 0;  // the core's first generator
};

// Debug page objects; what the words mean belongs to the titles.
struct SlotTitleDebugPage {  // Zephyr, Nocturne, MosaicDePico
    int32_t active = 0;  // 1 once the overlay has drawn its AUTO SETTING page, never 0 again
    int32_t menu = 0;    // the selected driver
    int32_t item = 0;    // off/on, or "Select Stop Reel"'s item
    // The drivers' own: the double-up taken after this bet, the stop sequence stepped for this
    // game, the two auto players' frame counters over 0..12, the forced pose kind.
    uint8_t dupTaken = 0, sequenceStepped = 0;
    uint32_t counters[2] = {0, 0};
    int32_t poseKind = 0;
};
struct CardTitleDebugPage {  // REGENT, DECA poker
    uint32_t word = 0;  // the debug state: 0 off, 1 the automatic player, 2 (Regent) instant games
    // The handler's own for the run. Regent: the card debug view, the automatic player armed,
    // its attract phase (0..3) and the instant games' layout toggle. Deca poker: the auto
    // player's frame and game counters.
    uint8_t view = 0, armed = 0;
    uint32_t phase = 0, layout = 0;
    uint32_t frames = 0, games = 0;
};

// One title's entry points. A slot title fills updateSlotDebug, a card title
// updateCardDebug; a null handler is skipped.
struct TitleLogicHooks {
    TitleGameCore* (*createCore)(const GameLogicContext& context) = nullptr;
    void (*updateSlotDebug)(SlotTitleDebugPage& page) = nullptr;
    void (*updateCardDebug)(CardTitleDebugPage& page) = nullptr;
};

// The five titles' hooks by title id; the program fills it from the titles it links.
struct TitleLogicCatalog {
    TitleLogicHooks titles[kGameTitleCount];
};

// Minimal cores (a generator seeded from the clock, nothing else) for titles
// not yet linked into the program.
TitleGameCore* createStandInTitleCore(const GameLogicContext& context);
TitleLogicCatalog standInTitleCatalog();

}  // namespace app
