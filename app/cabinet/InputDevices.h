// Keyboard and mouse devices of the cabinet: key index map, mouse area filters, and the SDL input source.
#pragma once

#include <cstdint>

namespace app {

// The input library's keyboard as the cabinet devices use it. Key codes: '0'
// to '9', 'A' to 'Z', and 0x80 to 0xA7 for F1 to F12, Shift, Ctrl, Tab, Alt,
// Backspace, Enter, Escape, Insert, Delete, Home, End, Page Up, Page Down, Up,
// Down, Left, Right, Space and numeric pad 0 to 9.
class KeyboardSource {
public:
    virtual ~KeyboardSource() = default;
    virtual bool isKeyDown(int code) const = 0;
    virtual bool isKeyPressed(int code) const = 0; // went down in this update
};

// The input library's mouse: buttons 0 left, 1 right, 2 middle; window pixels.
class MouseSource {
public:
    virtual ~MouseSource() = default;
    virtual bool isButtonDown(int button) const = 0;
    virtual bool isButtonPressed(int button) const = 0;
    virtual bool isButtonReleased(int button) const = 0;
    virtual int pointerX() const = 0;
    virtual int pointerY() const = 0;
};

// Keyboard and mouse read from SDL once per frame (the window pumps the events).
// Pointer positions are scaled from the window to the given screen size.
class SdlInput final : public KeyboardSource, public MouseSource {
public:
    SdlInput(int screenWidth = 1280, int screenHeight = 1024);
    void update();

    bool isKeyDown(int code) const override;
    bool isKeyPressed(int code) const override;
    bool isButtonDown(int button) const override;
    bool isButtonPressed(int button) const override;
    bool isButtonReleased(int button) const override;
    int pointerX() const override { return x; }
    int pointerY() const override { return y; }

private:
    static constexpr int kCodes = 0xA8;
    bool down[kCodes] = {};
    bool before[kCodes] = {};
    std::uint32_t buttons = 0, buttonsBefore = 0;
    int x = -1, y = -1;
    int screenWidth, screenHeight;
};

// The key indexes of the binding tables (76 of them) mapped onto the input library.
class IOKeyboard {
public:
    static constexpr int kKeyCount = 76;
    explicit IOKeyboard(const KeyboardSource* source) : input(source) {}
    virtual ~IOKeyboard() = default;
    bool isTriggered(int index) const;
    bool isOn(int index) const;
    static int keyCodeOf(int index); // -1 outside 0..75

protected:
    virtual bool filterTriggered(bool value) const { return value; }
    virtual bool filterOn(bool value) const { return value; }
    const KeyboardSource* input;
};

class IOKeyboardImpl final : public IOKeyboard {
public:
    using IOKeyboard::IOKeyboard;
};

class IOMouse {
public:
    explicit IOMouse(const MouseSource* source) : input(source) {}
    virtual ~IOMouse() = default;
    bool isButtonTriggered(int button) const;
    bool isButtonReleased(int button) const;
    bool isButtonOn(int button) const;
    std::int32_t getX() const;
    std::int32_t getY() const;
    std::int32_t invalid = -1;

protected:
    virtual bool filterPressed(bool b) const { return b; }
    virtual bool filterReleased(bool b) const { return b; }
    virtual bool filterHeld(bool b) const { return b; }
    virtual bool filterFlag(bool b) const { return b; }
    virtual std::int32_t filterX(std::int32_t x) const { return x; }
    virtual std::int32_t filterY(std::int32_t y) const { return y; }
    virtual std::int32_t filterMoveX(std::int32_t d) const { return d; }
    virtual std::int32_t filterMoveY(std::int32_t d) const { return d; }
    virtual std::int32_t filterValue(std::int32_t v) const { return v; }
    const MouseSource* input;
};

// Restricted to the screen area (inclusive) and mirrored when the screen is upside down.
class IOMouseImpl final : public IOMouse {
public:
    IOMouseImpl(const MouseSource* source, std::int32_t left, std::int32_t top, std::int32_t right,
                std::int32_t bottom, bool inverseScreen);
    std::int32_t left, top, right, bottom;

    // The filters are public here so the binding code and tests can reach them.
    bool filterPressed(bool b) const override { return inside() && b; }
    bool filterReleased(bool b) const override { return inside() && b; }
    bool filterHeld(bool b) const override { return inside() && b; }
    bool filterFlag(bool b) const override { return inside() && b; }
    std::int32_t filterX(std::int32_t x) const override;
    std::int32_t filterY(std::int32_t y) const override;
    std::int32_t filterMoveX(std::int32_t d) const override;
    std::int32_t filterMoveY(std::int32_t d) const override;
    std::int32_t filterValue(std::int32_t v) const override;

private:
    bool inside() const;
    bool inverse;
};

} // namespace app
