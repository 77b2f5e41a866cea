// A Weaver script instance: the stack machine's state and its instruction loop.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "quill_VML/common/QlVariant.h"

namespace quill {

class WeaverImage;
class WeaverCall;
class WeaverParams;
class QlkNativeModuleSet;
class Spangle;

enum WeaverState : std::int32_t {
    kWeaverRunning = 0,
    kWeaverWaiting = 2,
    kWeaverCalling = 3,
    kWeaverEnded = 4,
    kWeaverDebugStop = 5,
    kWeaverUnknownNative = -1,
    kWeaverBadVariable = -2,
    kWeaverNoMemory = -3,
    kWeaverBadCode = -4,       // an opcode, operand, constant or jump outside the image
    kWeaverBadOperation = -5,  // an operation with no defined result (reported)
};

struct WeaverValue {
    QlVariant* source = nullptr;
    std::uint32_t value = 0;
    std::uint32_t type = 0;
};

// The debugger link: absent unless a host installs one.
class WeaverDebugger {
public:
    virtual ~WeaverDebugger() = default;
    virtual int state(const char* scriptName) = 0;
    virtual void setState(const char* scriptName, int state) = 0;
    virtual int askStop(std::uint32_t argument, std::uint16_t line) = 0;
    virtual void tell(std::uint32_t argument, int a, int b) = 0;
};

class WeaverScript {
public:
    static constexpr int kFrameEntries = 8;
    // Bounds on what one script may hold at once: local variable slots over all its call
    // frames, local frames (an empty one still costs its record), operand frames made and
    // open blocks.
    static constexpr std::size_t kMaxLocalSlots = 1u << 18;
    static constexpr std::size_t kMaxLocalFrames = 1u << 16;
    static constexpr std::size_t kMaxFrames = 1u << 16;
    static constexpr std::size_t kMaxBlocks = 1u << 16;
    // An ALLOC builds its variables in one instruction; beyond the first step it costs one
    // step of the frame's budget per this many variables, so a loop of large frames runs
    // about as long a frame as a loop of plain instructions.
    static constexpr std::uint32_t kLocalSlotsPerStep = 16;
    enum BlockKind : std::uint16_t { kBlockReturn = 0, kBlockIf = 1, kBlockContinue = 2, kBlockExit = 3, kBlockSwitch = 4 };

    WeaverScript(const WeaverImage& image, QlkNativeModuleSet* natives, WeaverParams* params = nullptr);
    ~WeaverScript();
    WeaverScript(const WeaverScript&) = delete;
    WeaverScript& operator=(const WeaverScript&) = delete;

    // Executes one instruction.
    void step();
    // One frame's run: a waiting, calling or debugger-stopped script resumes its
    // instruction; then up to budget steps while the state is running. An instruction
    // that costs more steps than the frame has left runs, and the rest is taken from the
    // following frames' budgets.
    std::int32_t runFrame(int budget);

    std::int32_t state() const { return _state; }
    std::uint32_t flags() const { return _flags; }
    std::uint32_t runFlags() const { return _runFlags; }
    std::uint32_t pc() const { return _pc; }
    std::uint16_t module() const { return _module; }
    bool ended() const { return _runFlags & 1; }
    WeaverParams* params() const { return _params; }
    const WeaverImage& image() const { return _image; }

    std::function<void(const char*)> trace;
    std::int32_t traceLevel = 0;
    WeaverDebugger* debugger = nullptr;
    // The spangle whose script this is (null for a script that runs on none), and the
    // native id the spangle natives hand on (-1 when reset).
    Spangle* spangle = nullptr;
    std::int32_t nativeId = -1;
    std::uint32_t debuggerArgument = 0;

    // Machine operations, open to the natives and to tests.
    void push(std::uint32_t value, std::uint32_t type);
    void pushVariable(QlVariant* variant);
    void pushVariant(const QlVariant& variant);
    WeaverValue pop();
    WeaverValue peek();
    int depth() const;
    void openFrame();
    void closeFrame();
    void pushBlock(std::uint16_t kind, std::uint32_t address);
    std::uint32_t popBlockTo(std::uint16_t kind);
    int blockDepth() const { return static_cast<int>(_blocks.size()); }
    std::uint16_t blockKind(int i) const { return _blocks[static_cast<std::size_t>(i)].kind; }
    bool allocLocals(std::uint16_t count);
    void freeLocals();
    QlVariant* globalVar(std::uint32_t i);
    QlVariant* localVar(std::uint32_t i);
    std::uint16_t moduleAt(std::uint32_t pc) const;
    std::uint32_t internText(const char* text);
    const char* poolText(std::uint32_t offset) const;
    std::uint32_t poolCapacity() const { return _dynCapacity; }
    // The text a value stands for: a string constant's, a pool text's or the value's text form.
    QlVariant valueAsVariant(const WeaverValue& v) const;

    // The "Weaver Script Param" display through the host's debug drawing.
    void showParams(int column, int row);

private:
    struct Frame {
        WeaverValue entries[kFrameEntries];
        Frame* outer = nullptr;
        Frame* inner = nullptr;
        int depth = 0;
    };
    // The variables live in the script heap, so that running out of it is the machine's
    // state -3 like every other allocation the script causes.
    struct Locals {
        QlVariant* vars = nullptr;
        std::uint16_t count = 0;
        std::uint16_t flags = 0;  // bit 0: the frame of a running module
        Locals* previous = nullptr;
    };
    struct Block {
        std::uint32_t address;
        std::uint16_t kind;
    };

    void fail(std::int32_t state, const char* message, int line);
    // Frees a local frame that is already unlinked, with its share of the bounds.
    void destroyLocals(Locals* l);
    bool operand(std::uint32_t k, std::uint16_t* out);
    bool label(std::uint32_t k, std::uint32_t* target);
    void assignTo(QlVariant* target, const WeaverValue& v);
    void binary(std::uint16_t op);
    void execute(std::uint16_t op);
    void call(std::uint16_t m);
    void ret();
    void callNative(std::uint16_t id);
    void line(std::uint16_t n);
    void traceLine(std::int32_t level, const char* label, const char* name);

    const WeaverImage& _image;
    QlkNativeModuleSet* _natives;
    WeaverParams* _params;
    std::uint32_t _flags = 0;
    std::vector<QlVariant> _globals;
    Locals* _locals = nullptr;
    Locals* _newest = nullptr;
    std::size_t _localSlots = 0;
    std::size_t _localFrames = 0;
    std::size_t _framesMade = 1;
    std::uint32_t _stepCost = 1;  // steps the instruction just run took
    std::int64_t _stepDebt = 0;   // steps owed to later frames
    Frame* _frame = nullptr;
    Frame* _firstFrame = nullptr;
    std::vector<Block> _blocks;
    WeaverCall* _call = nullptr;
    std::int32_t _wait = 0;
    std::int32_t _state = kWeaverRunning;
    std::uint32_t _runFlags = 0;
    std::uint32_t _pc = 0;
    char* _dynPool = nullptr;
    std::uint32_t _dynUsed = 0, _dynCapacity = 0;
    std::uint16_t _module = 0;
    std::uint16_t _line = 0, _stopModule = 0;
};

} // namespace quill
