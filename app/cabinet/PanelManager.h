// The panel manager: logical inputs over the binding tables, lamps with blink, button texts, STOP lock, injection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "cabinet/SwitchChannel.h"

namespace app {

class IOKeyboard;
class IOMouse;
class TouchPanelManager;
class IOBoardManager;
class CPBoardManager;

using PanelInputId = std::int32_t;
using PanelLampId = std::int32_t;
enum PanelLampMode : std::int32_t { PanelLampOff = 0, PanelLampOn = 1, PanelLampBlink = 2 };

// Binding table rows; every table ends with a row whose first word is -1.
struct KeyBinding { std::int32_t id, key; };
struct MouseBinding { std::int32_t id, button, edge, left, top, right, bottom; };
struct TouchBinding { std::int32_t id, edge, left, top, right, bottom; };
struct SwitchBinding { std::int32_t id, input, edge; }; // I/O board switches and C/P board buttons

// The devices the panel manager reads and drives; any may be null.
struct PanelDevices {
    const IOKeyboard* keyboard = nullptr;
    const IOMouse* mouse = nullptr;
    const TouchPanelManager* touch = nullptr;
    IOBoardManager* ioBoard = nullptr;
    CPBoardManager* cpBoard = nullptr;
    std::function<std::uint8_t()> platformSwitches; // bit 0 TEST, bit 1 SERVICE
};

class PanelManager {
public:
    static constexpr PanelInputId kTest = 161, kService = 162;
    static constexpr PanelInputId kSoftButton0 = 31, kSoftButtons = 5; // the game frame's soft buttons 31 to 35

    // title: the title selected in backup block 1 (0 Zephyr ... 4 Deca poker).
    PanelManager(PanelDevices devices, std::uint32_t title);

    bool isOn(PanelInputId id) const;
    // The keyboard's key bound to the input is held (the test menu's INPUT TEST shows it).
    bool isKeyOn(PanelInputId id) const;
    bool isTriggered(PanelInputId id);
    void injectTrigger(PanelInputId id) { injected.push_back(id); }

    void addMouseBindings(const MouseBinding* table);
    void addTouchBindings(const TouchBinding* table);
    bool removeMouseBinding(PanelInputId id);
    bool removeTouchBinding(PanelInputId id);
    // The game screen's pointer at a title's start: every mouse and touch row
    // of ids 20 to 30 (the settings screens bind them) goes, and each common
    // rectangle's mouse and touch row is bound again unless it still is.
    void bindGameScreenPointer();
    // The soft-button faces the game frame shows (a table ending with id -1; null or empty for none), each
    // replacing the last call's: where a face is drawn, a touch or a left click is the input it stands for,
    // and none of the soft buttons' fixed areas (inputs 31 to 35) there, which the faces partly overlap.
    void setFaceAreas(const TouchBinding* table);
    std::size_t getFaceAreaCount() const { return faceRows.size(); }
    bool getFaceAreaRect(std::size_t i, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                         std::int32_t& height) const;
    std::size_t getMouseBindingCount() const { return mouseRows.size(); }
    std::size_t getTouchBindingCount() const { return touchRows.size(); }
    bool getMouseBindingRect(std::size_t i, std::int32_t& left, std::int32_t& top, std::int32_t& width,
                             std::int32_t& height) const;

    void setPanelLampMode(PanelLampId lamp, std::int32_t mode);
    void setBoardLampMode(PanelLampId output, std::int32_t mode);
    void allLampsOff();
    void allLampsOn();
    void setSelectorInhibit(std::uint32_t selector, bool inhibit);
    void resetSelectorInhibit();

    void setButtonText(std::uint32_t display, const char* text);
    void setButtonTextBytes(std::uint32_t display, std::size_t length, const std::uint8_t* bytes);
    int setButtonPresetText(std::uint32_t display, int flag);
    void getButtonText(std::uint32_t display, std::size_t capacity, std::uint8_t* out) const;
    void setStopDisplay(bool on);
    // Every lamp's blink starts again from its lit part, so a blinking lamp lights at once.
    void restartBlinkPhases();
    void setGuidePattern(std::uint32_t pattern);
    bool isLocked() const { return locked != 0; }

    void update();

    // Lamp slot state, for the test pages.
    std::int32_t panelLampMode(PanelLampId lamp) const { return lamp >= 0 && lamp < 7 ? panelLamps[lamp].mode : -1; }
    std::int32_t boardLampMode(PanelLampId o) const { return o >= 0 && o < 4 ? boardLamps[o].mode : -1; }
    // Whether the lamp shows lit after the last update.
    bool isPanelLampLit(PanelLampId lamp) const;

private:
    struct LampSlot {
        std::int32_t mode = 0, counter = 0, duty = 8, period = 15;
    };
    void loadCommon();
    void loadTitle(std::uint32_t title);
    bool mouseInside(const MouseBinding& r) const;
    bool touchInside(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) const;
    // A fixed soft-button area gives way at a point where a face is drawn.
    bool yieldsToFace(PanelInputId id, std::int32_t x, std::int32_t y) const;
    bool faceOn(PanelInputId id, bool triggered) const;

    PanelDevices dev;
    std::vector<KeyBinding> keyRows;
    std::vector<MouseBinding> mouseRows;
    std::vector<TouchBinding> touchRows;
    std::vector<TouchBinding> faceRows; // mouse and touch alike
    std::vector<SwitchBinding> ioRows;
    std::vector<SwitchBinding> cpRows;
    std::vector<PanelInputId> injected;
    SwitchChannel platformSwitches;
    LampSlot boardLamps[4];
    LampSlot panelLamps[7];
    std::uint8_t locked = 0;
};

} // namespace app
