// The pad, mouse and key input objects that the input natives query. Their device
// states are plain records the host fills each frame (from src/input, or a test).
#pragma once

#include <cstdint>

#include "quill_VML/input/QlkMouseField.h"

namespace quill {

struct QlkMouseRecord {
    float x = 0, y = 0, z = 0;
    std::uint32_t unused = 0;
    std::uint32_t held = 0;       // button mask
    std::uint32_t holdCount[3] = {0, 0, 0};
};
struct QlkMouseDeviceState {
    QlkMouseRecord record[2];  // this frame, the previous frame
};
struct QlkKeyDeviceState {
    std::uint8_t keys[2][256] = {};
};
struct QlkPadRecord {
    std::uint32_t held = 0;
    std::int32_t axis[4] = {0, 0, 0, 0};
};
struct QlkPadDeviceState {
    QlkPadRecord record[2];
};

class QlkMouseInput {
public:
    ~QlkMouseInput();
    int mouseOn(std::uint32_t b, int record) const;
    int mousePress(std::uint32_t b) const;
    int mouseRelease(std::uint32_t b) const;
    bool getMousePosition(float out[3]) const;
    void setMousePosition(const float in[3]);
    void getMouseMove(float out[4]) const;
    std::uint32_t addMouseRect(std::uint32_t number, float x, float y, float w, float h, std::uint32_t primed);
    void removeMouseRect(std::int32_t number);
    std::int32_t checkRectOn(std::uint32_t number) const;
    bool checkRectIn(std::uint32_t number) const;
    bool checkRectOut(std::uint32_t number) const;
    std::int32_t getRect(std::int32_t low, std::int32_t high) const;
    // The frame step the module runs: every field sees this frame's mouse position.
    void updateFields();

    QlkMouseDeviceState* mouseState = nullptr;
    std::int32_t repeatDelay = 0, repeatInterval = 0;
    QlkMouseRect* fields = nullptr;
    std::uint32_t fieldCount = 0;
    std::uint32_t nextSerial = 1;

private:
    const QlkMouseRect* first(std::uint32_t number) const;
};

class QlkKeyInput {
public:
    int keyOn(std::uint32_t k, int record) const;
    int keyPress(std::uint32_t k) const;
    int keyRelease(std::uint32_t k) const;
    QlkKeyDeviceState* keyState = nullptr;
};

class QlkPadInput {
public:
    int padOn(std::uint32_t b, int record) const;
    int padPress(std::uint32_t b);
    int padRelease(std::uint32_t b) const;
    std::int32_t padGetAnalog(std::uint32_t axis) const;
    void setPadRepeat(std::int32_t enable, std::int32_t delay)
    {
        repeatEnable = enable;
        repeatDelay = delay;
    }
    std::int32_t repeatEnable = 0, repeatDelay = 0, deadZone = 0;
    QlkPadDeviceState* padState = nullptr;
    std::int32_t holdCounters[32] = {};
};

} // namespace quill
