// Button, key and axis queries with edge detection and repeat; the mouse field list.
#include "quill_VML/input/QlkInputObjects.h"

#include <cstdlib>
#include <new>

namespace quill {

namespace {
// Answers input queries by comparing record 0, this frame, with record 1, the frame before: down
// now but not before is a press, the reverse a release. Mouse and pad presses can also repeat
// while held, each with its own counter rule. Mouse fields form a linked list that updateFields()
// steps with the current position, and the rectangle queries then read the result. Without a
// device state the button, key and axis queries return 0.
bool bit(std::uint32_t mask, std::uint32_t b) { return b < 32 && ((mask >> b) & 1); }
} // namespace

// A negative number removes every field, which frees the whole list.
QlkMouseInput::~QlkMouseInput() { removeMouseRect(-1); }

int QlkMouseInput::mouseOn(std::uint32_t b, int record) const
{
    return mouseState && (record == 0 || record == 1) ? bit(mouseState->record[record].held, b) : 0;
}

int QlkMouseInput::mousePress(std::uint32_t b) const
{
    if (!mouseState)
        return 0;
    bool now = bit(mouseState->record[0].held, b), before = bit(mouseState->record[1].held, b);
    if (now && !before)
        return 1;
    if (!now || !before)
        return 0;
    // An interval below 1 turns repeat off and also keeps the modulo below from dividing by zero.
    // Only the first three buttons have a hold count.
    if (repeatInterval < 1 || b >= 3)
        return 0;
    std::int64_t counter = mouseState->record[0].holdCount[b];
    // The delay itself doesn't fire: with delay 20 and interval 5 the repeats come at counts 25,
    // 30 and so on.
    if (counter <= repeatDelay)
        return 0;
    return counter % repeatInterval == 0;
}

int QlkMouseInput::mouseRelease(std::uint32_t b) const
{
    return mouseState && !bit(mouseState->record[0].held, b) && bit(mouseState->record[1].held, b);
}

bool QlkMouseInput::getMousePosition(float out[3]) const
{
    if (!mouseState || !out)
        return false;
    out[0] = mouseState->record[0].x;
    out[1] = mouseState->record[0].y;
    out[2] = mouseState->record[0].z;
    return true;
}

// Only this frame's record changes, so getMouseMove() sees the jump: from 100 before to 40 now
// gives -60.
void QlkMouseInput::setMousePosition(const float in[3])
{
    if (!mouseState)
        return;
    mouseState->record[0].x = in[0];
    mouseState->record[0].y = in[1];
    mouseState->record[0].z = in[2];
}

void QlkMouseInput::getMouseMove(float out[4]) const
{
    // All four are cleared first; the fourth has no source and stays 0.
    out[0] = out[1] = out[2] = out[3] = 0;
    if (!mouseState)
        return;
    out[0] = mouseState->record[0].x - mouseState->record[1].x;
    out[1] = mouseState->record[0].y - mouseState->record[1].y;
    out[2] = mouseState->record[0].z - mouseState->record[1].z;
}

std::uint32_t QlkMouseInput::addMouseRect(std::uint32_t number, float x, float y, float w, float h, std::uint32_t primed)
{
    auto* r = new (std::nothrow) QlkMouseRect;
    if (!r)
        return 0;
    r->number = number;
    r->serial = nextSerial;
    r->primed = primed;
    r->x = x;
    r->y = y;
    r->width = w;
    r->height = h;
    // Added at the front, so searches meet the newest field first.
    r->next = fields;
    fields = r;
    ++fieldCount;
    // Serial 0 means failure to the caller, so the count wraps from the highest value to 1.
    nextSerial = nextSerial == 0xffffffffu ? 1 : nextSerial + 1;
    return r->serial;
}

void QlkMouseInput::removeMouseRect(std::int32_t number)
{
    // Pointing at the link instead of the field lets the head be removed like any other entry.
    QlkMouseRect** link = &fields;
    while (*link) {
        if (number >= 0 && (*link)->number != static_cast<std::uint32_t>(number)) {
            link = &(*link)->next;
            continue;
        }
        QlkMouseRect* gone = *link;
        *link = gone->next;
        delete gone;
        --fieldCount;
        // A given number removes one field only, the newest of that number; older ones with the
        // same number stay.
        if (number >= 0)
            return;
    }
}

const QlkMouseRect* QlkMouseInput::first(std::uint32_t number) const
{
    for (const QlkMouseRect* r = fields; r; r = r->next)
        if (r->number == number)
            return r;
    return nullptr;
}

// Looks through all fields with this number for one that is held, whereas checkRectIn() and
// checkRectOut() ask only the newest.
std::int32_t QlkMouseInput::checkRectOn(std::uint32_t number) const
{
    for (const QlkMouseRect* r = fields; r; r = r->next)
        if (r->number == number && r->getHold() > 0)
            return r->getHold();
    return 0;
}

bool QlkMouseInput::checkRectIn(std::uint32_t number) const
{
    const QlkMouseRect* r = first(number);
    return r && r->isEntered();
}

bool QlkMouseInput::checkRectOut(std::uint32_t number) const
{
    const QlkMouseRect* r = first(number);
    return r && r->isLeft();
}

std::int32_t QlkMouseInput::getRect(std::int32_t low, std::int32_t high) const
{
    for (const QlkMouseRect* r = fields; r; r = r->next) {
        // Widened so that numbers above the signed 32-bit range still compare correctly with the
        // limits.
        std::int64_t n = r->number;
        // A negative high means no upper limit. The newest held match wins, not the lowest number.
        if (n >= low && (high < 0 || n <= high) && r->getHold() > 0)
            return static_cast<std::int32_t>(r->number);
    }
    return -1;
}

void QlkMouseInput::updateFields()
{
    float at[3] = {0, 0, 0};
    // Without a mouse state the position stays at 0, 0 and the fields are still stepped.
    getMousePosition(at);
    for (QlkMouseRect* r = fields; r; r = r->next)
        r->update(at[0], at[1]);
}

int QlkKeyInput::keyOn(std::uint32_t k, int record) const
{
    return keyState && k < 256 && (record == 0 || record == 1) ? keyState->keys[record][k] != 0 : 0;
}

// Keys have no repeat, so holding one reports a single press.
int QlkKeyInput::keyPress(std::uint32_t k) const { return keyOn(k, 0) && !keyOn(k, 1); }
int QlkKeyInput::keyRelease(std::uint32_t k) const { return !keyOn(k, 0) && keyOn(k, 1); }

int QlkPadInput::padOn(std::uint32_t b, int record) const
{
    return padState && (record == 0 || record == 1) ? bit(padState->record[record].held, b) : 0;
}

// Not const, because a repeat uses up the hold counter.
int QlkPadInput::padPress(std::uint32_t b)
{
    bool now = padOn(b, 0), before = padOn(b, 1);
    if (now && !before)
        return 1;
    if (!now || !before || b >= 32)
        return 0;
    if (repeatEnable < 1 || holdCounters[b] < repeatDelay)
        return 0;
    // Restarting at -1 means a second query straight after gets 0 when the delay is 0 or more.
    holdCounters[b] = -1;
    return 1;
}

int QlkPadInput::padRelease(std::uint32_t b) const { return !padOn(b, 0) && padOn(b, 1); }

std::int32_t QlkPadInput::padGetAnalog(std::uint32_t axis) const
{
    if (!padState || axis >= 4)
        return 0;
    std::int32_t v = padState->record[0].axis[axis];
    // Widened before taking the magnitude, as the lowest 32-bit value has no positive counterpart.
    // With a dead zone of 200, 199 gives 0 and -200 passes unchanged.
    return std::llabs(static_cast<long long>(v)) < deadZone ? 0 : v;
}

} // namespace quill
