// A test's keyboard and panel for the titles' debug drivers and keys over a block 0, and its logic context.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "cabinet/BackupCommon.h"
#include "framework/DebugDesk.h"
#include "framework/GameLogicContext.h"
#include "framework/slot/SlotDebugPages.h"

namespace slot_debug_test {

// The selected title, its core seeded with a fixed time.
struct DebugContext final : app::GameLogicContext {
    explicit DebugContext(std::uint8_t title) : game(title) {}
    std::uint8_t game;
    std::uint8_t selectedGame() const override { return game; }
    std::uint32_t coinBonusSlotSetting() const override { return 0; }
    std::int64_t currentTime() const override { return 0x5EED; }
};

// The keys pressed this frame, the inputs injected and the mode a test names; the credit is block 0's.
template <class Desk> struct BlockDeskOf : Desk {
    app::BackupCommon* common = nullptr;
    std::set<int> pressed;
    std::vector<std::int32_t> injected;
    std::string mode;
    std::uint64_t added = 0;
    bool keyTriggered(int k) const override { return pressed.count(k) != 0; }
    bool keyOn(int) const override { return false; }
    void inject(std::int32_t input) override { injected.push_back(input); }
    const char* modeName() const override { return mode.c_str(); }
    bool systemMenuOpen() const override { return false; }
    std::uint32_t credits() const override { return common->getCredits(); }
    std::uint32_t totalBet() const override { return common->getTotalBet(); }
    void addMedals(std::uint32_t medals) override
    {
        added += medals;
        common->addMedals(medals);
    }
};

// The slot titles' desk, whose status pages a test does not read.
struct BlockDesk final : BlockDeskOf<app::SlotDebugDesk> {
    void status(app::SlotDebugStatus&) const override {}
};

} // namespace slot_debug_test
