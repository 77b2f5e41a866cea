// Commands applied to spangles, messages to script-carrying spangles, and the interpolation of key tracks.
#pragma once

#include <cstdint>
#include <vector>

namespace quill {

class Spangle;

struct SpangleCommand {
    std::uint32_t kind, sub, flag;
    std::int32_t a, b, c;
    float d;
};

// The process-wide command queue and script list; none is installed by this library.
struct SpangleCommandQueue {
    struct Entry {
        std::int32_t kind, a;
        float b;
        std::int32_t c, d, e;
    };
    std::vector<Entry> kind0, others;
    bool enable0 = true, enable1 = true;
    void append(const Entry& e);
};
SpangleCommandQueue*& commandQueue();
std::vector<Spangle*>*& scriptList();
// The parameter area that command kind 5 writes; none by default.
std::vector<std::int32_t>*& scriptParameterArea();
// The host service that command kind 11 hands its words to.
using SpangleHostService = void (*)(std::int32_t a, std::int32_t b, std::int32_t c);
SpangleHostService& spangleHostService();

void executeCommand(Spangle& spangle, const SpangleCommand& command, std::int32_t arg);

void broadcastMotion(Spangle* owner, std::int32_t motion, std::int32_t b);
void broadcastState(Spangle* owner, std::int32_t v);
void postInt(Spangle* owner, std::int32_t v);
void postIntAll(std::int32_t v);
void unwatch(Spangle* owner, std::uint32_t kind);
void sendEvent(Spangle* owner, std::int32_t key, std::int32_t event);
int setScriptValue(Spangle* spangle, std::int32_t v);
int clearInts(Spangle* spangle);
int appendInt(Spangle* spangle, std::int32_t v);
std::int32_t findChildIndex(Spangle* owner, std::int32_t key);

// Key-track interpolation. Forms: 0 step, 1 linear, 2 quadratic, 4 smooth, 5 ease.
enum KeyForm : std::uint32_t { kStep = 0, kLinear = 1, kQuadratic = 2, kSmooth = 4, kEase = 5 };
struct KeyValue {
    std::uint32_t bits;     // float bits, 20.12 fixed, integer or colour
    std::uint32_t control;  // the quadratic and ease forms' control value
};
// False when the value type has no function for the form. t is f32 for type 2, else 20.12 (0 to 4096).
bool interpolate(std::uint32_t type, std::uint32_t form, const KeyValue& a, const KeyValue& b, float tFloat,
                 std::int32_t tFixed, std::uint32_t* out);
float keyFractionFloat(std::uint32_t aTime, std::uint32_t bTime, std::uint32_t time);
std::int32_t keyFractionFixed(std::uint32_t aTime, std::uint32_t bTime, std::uint32_t time);
// A jump action: absolute or relative, wrapping on a looping track and clamping otherwise.
std::int32_t jumpKey(std::int32_t current, std::int32_t target, bool relative, std::int32_t keyCount, bool looping);

} // namespace quill
