// Mouse fields: numbered rectangles that count how long the mouse has been inside or outside them.
#pragma once

#include <cstdint>

#include "quill_VML/common/QlkBase.h"

namespace quill {

class QlkMouseField : public QlkBase {
public:
    QlkMouseField() : QlkBase("MFLD") {}
    virtual void update(double x, double y) = 0;
    std::int32_t getHold() const { return hold > 0 ? hold : 0; }
    bool isEntered() const { return hold == 1; }
    bool isLeft() const { return hold == -1; }
    virtual void move(float dx, float dy) { (void)dx, (void)dy; }

    std::uint32_t number = 0;
    std::int32_t hold = 0;
    std::uint32_t serial = 0;
    std::uint32_t primed = 0;  // nonzero: the first update may report edges
};

class QlkMouseRect : public QlkMouseField {
public:
    QlkMouseRect() { setTag("KRCT"); }
    void update(double x, double y) override;
    void move(float dx, float dy) override
    {
        this->x += dx;
        this->y += dy;
    }

    float x = 0, y = 0, width = 0, height = 0;
    QlkMouseRect* next = nullptr;
};

} // namespace quill
