// The system-menu overlay: the operator's test menu, with the debug-test-mode hold and the header lines.
#pragma once

#include <cstdint>
#include <string>

#include "framework/GameDTI.h"
#include "framework/GameMode.h"

namespace app {

// The header lines above the menus that the overlay hands to the drawing of the menus.
struct SystemMenuHeader {
    std::string dateTime;     // local "%s %s", date then time
    std::string mainBoardLine; // "MAIN ID    " and the main board's id
    bool debugTestMode = false;
};

// The menus of one stay in the test mode, ticked with the panel's button word once a frame.
class SystemMenuTest {
public:
    static constexpr std::uint32_t kEnter = 0x20, kNext = 0x10, kSelect4 = 0x08;
    virtual ~SystemMenuTest() = default;
    // Below 1 when the menus are finished.
    virtual int tick(std::uint32_t inputBits) = 0;
    virtual void render(const SystemMenuHeader& header) { (void)header; }
};

// Without a program that supplies the test menus (ModeCabinet::createSystemMenuTest), the
// least stand-in: one page that is finished by TEST or START.
class OpmTestStandIn final : public SystemMenuTest {
public:
    int tick(std::uint32_t inputBits) override { return (inputBits & kEnter) != 0 ? 0 : 1; }
};

class ModeSystemMenu final : public GameMode {
    APP_GAME_CLASS(ModeSystemMenu)

public:
    static constexpr std::int32_t kStart = 6, kSelect4 = 4, kSelect5 = 5, kResetKey = 153, kTest = 161,
                                  kService = 162;
    static constexpr std::uint32_t kDebugHoldFrames = 90;
    static constexpr std::uint32_t kButtonDisplays = 5, kButtonTextRoom = 64, kButtonTextBytes = 8;

    bool load() override;
    void update() override;
    void draw() override;
    bool unload() override;

    bool resetKeyWarning() const { return _resetKeyWarning != 0; }
    const std::string& mainBoardLine() const { return _mainBoardLine; }

private:
    void watchDebugHold();
    void leave();

    SystemMenuTest* _test = nullptr;
    std::uint8_t _holdWatch = 0;
    std::uint32_t _holdFrames = 0;
    std::uint8_t _resetKeyWarning = 0;
    std::string _mainBoardLine;
    std::uint8_t _savedButtonTexts[kButtonDisplays][kButtonTextRoom] = {};
};

} // namespace app
