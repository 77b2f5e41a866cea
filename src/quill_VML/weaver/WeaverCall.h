// A native function call in progress: its arguments, result and the flags the machine reads.
#pragma once

#include <cstdint>

#include "quill_VML/common/QlVariant.h"

namespace quill {

class WeaverCall;
class WeaverScript;
class WeaverParams;

using WeaverHandler = void (*)(WeaverCall& call);

struct QlkNativeFunction {
    std::uint16_t id;
    std::uint16_t flags;
    std::uint32_t argumentCount;
    WeaverHandler handler;
    const char* name;
};
constexpr std::uint16_t kNativeTerminator = 0x8000;

class WeaverCall {
public:
    static constexpr int kMaxArguments = 16;
    static constexpr std::uint16_t kFinished = 0x80;
    static constexpr std::uint16_t kEndRequested = 0x40;

    virtual ~WeaverCall() = default;
    // Runs once when the registry hands the frame out.
    virtual void start() {}

    void setResult(const QlVariant& v)
    {
        result = v;
        flags |= kFinished;
    }
    void requestEnd() { flags |= kEndRequested; }
    bool isFinished() const { return flags & kFinished; }
    bool isEndRequested() const { return flags & kEndRequested; }
    // A call the native cannot carry out safely: the machine stops the script with a reported error.
    void fail(const char* why) { fault = why; }

    // Argument i, or the zero variant when the call passed fewer.
    const QlVariant& arg(std::uint32_t i) const;
    // Fills the arguments from argCount up to count with the given defaults (in order from argCount).
    void fillDefault(std::uint32_t i, const QlVariant& v);

    std::uint32_t argCount = 0;
    QlVariant args[kMaxArguments];
    WeaverHandler handler = nullptr;
    const char* name = "";
    QlVariant result;
    std::uint16_t id = 0;
    std::uint16_t flags = 0;
    WeaverParams* params = nullptr;
    WeaverScript* caller = nullptr;
    void* module = nullptr;       // the owning module's own objects (input, spangle context ...)
    const char* fault = nullptr;

private:
    QlVariant _zero;
    std::uint32_t _defaulted = 0;  // bit i: argument i holds a default
};

// A module of native functions: its table (ended by the terminator) and the frames it creates.
class WeaverNativeModule {
public:
    virtual ~WeaverNativeModule() = default;
    virtual const QlkNativeFunction* table() const = 0;
    virtual WeaverCall* createFrame(WeaverScript& caller);
};

} // namespace quill
