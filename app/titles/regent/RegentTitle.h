// Regent as the family's modes and its own modes see it: the program's Regent core and blocks, its cues and bottom messages.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "cabinet/SlotCabinetLive.h"
#include "framework/slot/TitleFamily.h"
#include "regent/ObjectAccessRGN.h"
#include "regent/RegentRecords.h"

namespace app {

class GameLogicRGN;
class BackupRGN_Setting;

// Bottom-frame messages of the title.
namespace rgn_message {
constexpr std::uint32_t Empty = 0, PlayTo = 1, Attendant = 2, GameOverPlayTo = 3, ThankYou = 4, GoodLuck = 5,
                        Congratulations = 6, Demonstration = 7, Count = 8;
}

struct RegentLiveBlocks {
    RegentRecordBlocks records;
    BackupRGN_Setting& setting;
};

class RegentTitle : public FamilyTitle {
public:
    RegentTitle();
    ~RegentTitle() override;

    SlotCabinet& cabinet() override { return cabinet_; }
    const char* modeName(SlotMode mode) const override;
    const char* const* playScenes() const override;
    const FamilyRow& familyRow() const override;
    void prepareBetValues() override;
    void setupDemoPresets() override;
    void restoreLastGame() override;
    void recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths) override;
    void completeAttendantPay() override;
    void showMessage(std::uint32_t id, std::uint32_t a = 0, std::uint32_t b = 0) override;
    void refreshObjects() override { objects_.fill(); }
    const char* const* advertScenes() const override;
    bool playLogo() override;
    DisplayState logoState() override;
    void stopLogo() override;

    // The live objects of the title's scenes, as the last refresh found them.
    const ObjectAccessRGN& objects() const { return objects_; }

    // The program's Regent core with the title blocks attached; null without one.
    GameLogicRGN* core();
    // The title's blocks on the main screen (money is the main screen's); null elsewhere.
    std::optional<RegentLiveBlocks> blocks(); // references into the backup, made on the stack
    // MIN BET CREDITS of the title's setting, and the maximum bet.
    std::uint32_t minBet();
    static constexpr std::uint32_t kMaxBet = 100;
    // A cue of the title's cue table by its logical id.
    void playCue(std::uint32_t id);
    // A new game on the table: the forced deal of the shared seam when one waits, else the core's.
    void deal();

private:
    SlotCabinetLive cabinet_;
    ObjectAccessRGN objects_;
};

// The cue name of a logical id of the title's cue table ("" past its end).
const char* regentCueName(std::uint32_t id);

} // namespace app
