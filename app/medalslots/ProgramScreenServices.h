// The program's screen services: font texts over the font registry, backup blocks 0 and 1, the error texts, the cabinet inputs and the pointer.
#pragma once

#include "framework/screen/ScreenServices.h"

#include <functional>

namespace app {

class BackupUserAppli;
class DeviceRegistry;
class ErrorStringTable;
class ModeCabinet;
class MouseSource;
class SystemContext;

struct ProgramScreenParts {
    BackupUserAppli* backup = nullptr;
    ErrorStringTable* errorTexts = nullptr;
    ErrorManager* errors = nullptr;
    ModeCabinet* cabinet = nullptr;
    DeviceRegistry* devices = nullptr;
    const MouseSource* mouse = nullptr;
    SystemContext* system = nullptr;
    // The current screen's common slot core engine; null before it is built.
    std::function<SlotLogic*()> reelEngine;
};

// Any part may be null: its questions then answer zero, empty or false.
class ProgramScreenServices final : public ScreenServices {
public:
    explicit ProgramScreenServices(ProgramScreenParts parts) : parts_(std::move(parts)) {}

    std::unique_ptr<ScreenText> makeText(const char* font, std::uint32_t capacity) override;
    std::string guideText(std::uint32_t group, std::uint32_t line) override;
    ErrorManager* errors() override { return parts_.errors; }
    bool isInputOn(std::int32_t input) override;

    std::uint8_t attendantPayCause() override;
    std::uint32_t attendantPayHundredths() override;
    std::uint32_t hundredthsToCredits(std::uint32_t hundredths) override;
    std::uint32_t creditHundredths() override;
    std::uint32_t credits() override;
    std::uint32_t totalBet() override;
    std::uint32_t gameWinCredits() override;
    std::uint32_t exchangeCoins() override;
    std::uint32_t selectedGame() override;
    std::uint32_t maxMedals() override;

    std::string mainBoardId() override;
    std::unique_ptr<ScreenText> makeDebugText(std::uint32_t capacity) override;
    bool touchStarted(float& x, float& y) override;
    bool mouseClicked(float& x, float& y) override;
    SlotLogic* bonusReelEngine() override { return parts_.reelEngine ? parts_.reelEngine() : nullptr; }
    std::uint32_t decaSchedule() override;
    std::uint32_t doubleUpLimitChoice(std::uint32_t title) override;
    std::uint32_t creditsPerMedalOf(std::uint32_t rateIndex) override;
    std::uint32_t rateIndex() override;
    void setRateIndex(std::uint32_t index) override;

private:
    ProgramScreenParts parts_;
};

} // namespace app
