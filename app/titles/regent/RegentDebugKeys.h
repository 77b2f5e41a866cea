// Regent's debug keys, its automatic player and its instant games, run only from the debug-page holder.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/TitleLogic.h"

namespace app {

class DebugDesk;
class GameLogicRGN;
struct RegentRecordBlocks;

// What the keys show on Regent's screen. The title's screen gives its objects here; without a
// screen the keys change the core and the blocks only.
class RegentDebugScreen {
public:
    virtual ~RegentDebugScreen() = default;
    virtual void setCardDebugView(bool /*on*/) {}       // the table's ObjectRGN_Card debug view
    virtual bool hasBackground() const { return false; } // ObjectRGN_Background exists
    virtual void enterRevolution() {}
    virtual void leaveRevolution() {}
    virtual void setBackgroundLevel(std::uint32_t /*level*/, std::uint32_t /*jokers*/) {}
    virtual void playSound(std::uint32_t /*id*/) {}
};

// The displays of the running program's current screen.
std::unique_ptr<RegentDebugScreen> liveRegentDebugScreen();

// One frame: the keys, then one step of the automatic player (state 1) or one instant game
// (state 2). page.word is the debug state.
void updateRegentDebug(CardTitleDebugPage& page, GameLogicRGN& core, const RegentRecordBlocks& blocks, DebugDesk& desk,
                       RegentDebugScreen* screen, std::int64_t now);

// One whole bet of REGAL streak games played by the computer players on every seat, booked
// like a player's; the credit topped up with 1000 medals when short. The win in credits.
std::uint32_t playRegentInstantGame(CardTitleDebugPage& page, GameLogicRGN& core, const RegentRecordBlocks& blocks,
                                    DebugDesk& desk, std::int64_t now);

// The title's debug handler over the program's core, blocks and desk.
void updateRegentDebugLive(CardTitleDebugPage& page);

} // namespace app
