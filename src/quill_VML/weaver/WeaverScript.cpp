// The Weaver stack machine: frames, blocks, local frames, the text pool and the 47 instructions.
#include "quill_VML/weaver/WeaverScript.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "basalt/CheckReport.h"
#include "quill_VML/common/QlkEventQueue.h"
#include "quill_VML/common/QlkHostContext.h"
#include "quill_VML/common/QlkScriptParamWriteList.h"
#include "quill_VML/common/QlkServices.h"
#include "quill_VML/weaver/QlkNativeModuleSet.h"
#include "quill_VML/weaver/WeaverCall.h"
#include "quill_VML/weaver/WeaverImage.h"
#include "quill_VML/weaver/WeaverOpcode.h"

namespace quill {

namespace {
// Runs a script image one instruction at a time within a budget for each frame. runFrame() calls
// step(), which fetches the word at _pc and passes it to execute(). Operands live in a chain of
// frames, jump addresses on the block stack, and variables in _globals and the linked Locals. A
// module call switches _locals, _frame and _pc together, and ret() switches them back. A wait or
// an unfinished native leaves _pc on its instruction, so the next runFrame() executes it again. A
// failure changes _state, which ends the loop.
const char kSource[] = "src/quill_VML/weaver/WeaverScript";
// A float divisor this close to zero leaves the left operand as the result.
constexpr double kDivideEpsilon = 1.0000000116860974e-7;
// Floats nearer to each other than this compare equal, as 1.0 and 1.0005 do.
constexpr float kEqualEpsilon = 0.001f;

float asFloat(std::uint32_t w)
{
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

std::uint32_t bitsOf(float f)
{
    std::uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

// A word that is not a float is read as a signed integer whatever its type, so a string operand
// counts with its number or pool offset.
float numeric(const WeaverValue& v)
{
    return v.type == kVariantFloat ? asFloat(v.value) : static_cast<float>(static_cast<std::int32_t>(v.value));
}
} // namespace

// Builds the outermost operand frame and the main module's variables, with one slot for each
// element of a symbol. An element count of 0 still takes a slot: symbols with 1, 0 and 4 elements
// need 6. The symbol walk in line() counts slots the same way, so the two must change together.
WeaverScript::WeaverScript(const WeaverImage& image, QlkNativeModuleSet* natives, WeaverParams* params)
    : _image(image), _natives(natives), _params(params), _globals(image.globalCount())
{
    _firstFrame = _frame = new Frame;
    std::uint16_t locals = 0;
    for (std::uint16_t i = 0; i < image.moduleLocalCount(0); ++i) {
        std::uint16_t elements = 1;
        image.localSymbolName(0, i, &elements);
        locals = static_cast<std::uint16_t>(locals + (elements ? elements : 1));
    }
    // Without memory for the main module's variables the script starts in state -3.
    if (allocLocals(locals)) {
        _locals = _newest;
        // Bit 0 marks the variables of a module that is running, as opposed to arguments still
        // being gathered. ret() and callNative() search for it to find the module they go back to.
        _locals->flags |= 1;
    }
    _pc = image.moduleStart(0);
}

WeaverScript::~WeaverScript()
{
    // A native that had not finished is still held by the script here.
    delete _call;
    while (_newest) {
        Locals* previous = _newest->previous;
        destroyLocals(_newest);
        _newest = previous;
    }
    // Closed frames stay linked for reuse, so the walk starts at the first frame and not at
    // _frame.
    for (Frame* f = _firstFrame; f;) {
        Frame* inner = f->inner;
        delete f;
        f = inner;
    }
    freeDefault(_dynPool, kSource, __LINE__);
}

// Records the failure but unwinds nothing, so the calling code has to return by itself. The line
// passed in is that of the failed check.
void WeaverScript::fail(std::int32_t state, const char* message, int line)
{
    _flags |= 2;
    _state = state;
    // The states of the machine's own checks stay silent; faults of the script are reported.
    if (state <= kWeaverBadCode)
        ore::logFailedCheck("vellum", message, _image.scriptName(), kSource, line);
}

// ---- operand frames -------------------------------------------------------

void WeaverScript::push(std::uint32_t value, std::uint32_t type)
{
    // A push onto a full frame is dropped without an error.
    if (_frame->depth >= kFrameEntries)
        return;
    _frame->entries[_frame->depth++] = WeaverValue{nullptr, value, type};
}

// Pushes a value together with its variable. The source pointer is what lets an assignment write
// back, while the value is a copy of the word as it is now.
void WeaverScript::pushVariable(QlVariant* variant)
{
    if (_frame->depth >= kFrameEntries)
        return;
    WeaverValue& e = _frame->entries[_frame->depth];
    e.source = variant;
    e.type = variant->kind();
    switch (variant->kind()) {
    case kVariantInt:
    case kVariantFloat:
    case kVariantFixed:
    case kVariantString:
    case kVariantPoolText:
        e.value = variant->word();
        break;
    default:
        break;  // the value word is left as it was
    }
    ++_frame->depth;
}

// Pushes a plain value without a source, so it cannot be assigned to. Unsigned values become int,
// and kinds without a case push nothing.
void WeaverScript::pushVariant(const QlVariant& variant)
{
    switch (variant.kind()) {
    case kVariantInt:
    case kVariantUInt:
        push(variant.word(), kVariantInt);
        break;
    case kVariantFloat:
    case kVariantFixed:
    case kVariantPoolText:
    case kVariantString:
        push(variant.word(), variant.kind());
        break;
    default:
        break;
    }
}

WeaverValue WeaverScript::pop()
{
    // On an empty frame the bottom entry is handed out again and the depth ends at 0, so the index
    // cannot go negative.
    if (_frame->depth == 0)
        _frame->depth = 1;
    return _frame->entries[--_frame->depth];
}

// Unlike pop(), this leaves an empty frame with a depth of 1.
WeaverValue WeaverScript::peek()
{
    if (_frame->depth == 0)
        _frame->depth = 1;
    return _frame->entries[_frame->depth - 1];
}

int WeaverScript::depth() const { return _frame->depth; }

// Reuses the inner frame if one was made earlier. Its depth is left as it was, which is why call()
// sets it to 0 itself. The limit applies to frames made, not to how often they are opened.
void WeaverScript::openFrame()
{
    if (!_frame->inner) {
        if (_framesMade >= kMaxFrames) {
            fail(kWeaverNoMemory, "expression frames nested past the machine's limit", __LINE__);
            return;
        }
        Frame* f = new (std::nothrow) Frame;
        if (!f) {
            fail(kWeaverNoMemory, "expression frame", __LINE__);
            return;
        }
        ++_framesMade;
        f->outer = _frame;
        _frame->inner = f;
    }
    _frame = _frame->inner;
}

void WeaverScript::closeFrame()
{
    if (!_frame->outer) {
        fail(kWeaverBadOperation, "operand frame closed past the outermost", __LINE__);
        return;
    }
    _frame = _frame->outer;
}

// ---- blocks and local frames -----------------------------------------------

void WeaverScript::pushBlock(std::uint16_t kind, std::uint32_t address)
{
    // A jump back to a block-opening instruction opens a block each time round.
    if (_blocks.size() >= kMaxBlocks) {
        fail(kWeaverNoMemory, "blocks nested past the machine's limit", __LINE__);
        return;
    }
    try {
        _blocks.push_back(Block{address, kind});
    } catch (const std::bad_alloc&) {
        fail(kWeaverNoMemory, "block stack", __LINE__);
    }
}

// Finds the innermost block of the kind, drops it with everything above it and returns its
// address. With return, continue, exit and if blocks stacked in that order, asking for the exit
// block leaves only the return block. If there is no such block, the stack is emptied and the
// address is 0.
std::uint32_t WeaverScript::popBlockTo(std::uint16_t kind)
{
    for (std::size_t i = _blocks.size(); i > 0; --i) {
        if (_blocks[i - 1].kind != kind)
            continue;
        std::uint32_t address = _blocks[i - 1].address;
        std::size_t keep = i - 1;
        if (kind == kBlockExit && keep > 0)
            --keep;  // the loop's continue block goes with its exit block
        _blocks.resize(keep);
        return address;
    }
    _blocks.clear();
    return 0;
}

// The new frame becomes _newest only; _locals stays with the running module until call() moves it.
// A count of 0 still makes a frame, with null vars, because call() demands an argument frame even
// for a module without arguments.
bool WeaverScript::allocLocals(std::uint16_t count)
{
    // A script that allocates frames faster than it returns (runaway recursion, a loop around
    // an alloc) stops here instead of taking the machine's memory.
    if (_localSlots + count > kMaxLocalSlots || _localFrames >= kMaxLocalFrames) {
        fail(kWeaverNoMemory, "local variables past the machine's limit", __LINE__);
        return false;
    }
    Locals* l = new (std::nothrow) Locals;
    void* block = l && count ? allocateDefault(sizeof(QlVariant) * count, kSource, __LINE__) : nullptr;
    if (!l || (count && !block)) {
        delete l;
        fail(kWeaverNoMemory, "local variables", __LINE__);
        return false;
    }
    l->vars = static_cast<QlVariant*>(block);
    // The block is raw memory, so the variants are constructed in place and destroyLocals() has to
    // run their destructors by hand.
    for (std::uint16_t i = 0; i < count; ++i)
        new (&l->vars[i]) QlVariant;
    l->count = count;
    _localSlots += count;
    ++_localFrames;
    l->previous = _newest;
    _newest = l;
    return true;
}

// Does not touch the list, so the caller must read the previous link beforehand and move _newest
// itself.
void WeaverScript::destroyLocals(Locals* l)
{
    for (std::uint16_t i = 0; i < l->count; ++i)
        l->vars[i].~QlVariant();
    if (l->vars)
        freeDefault(l->vars, kSource, __LINE__);
    _localSlots -= l->count;
    --_localFrames;
    delete l;
}

void WeaverScript::freeLocals()
{
    if (!_locals)
        return;
    // Frames made after the current one (arguments never passed) go with it.
    Locals* previous = _locals->previous;
    while (_newest && _newest != previous) {
        Locals* p = _newest->previous;
        destroyLocals(_newest);
        _newest = p;
    }
    _locals = _newest = previous;
}

QlVariant* WeaverScript::globalVar(std::uint32_t i) { return i < _globals.size() ? &_globals[i] : nullptr; }

QlVariant* WeaverScript::localVar(std::uint32_t i) { return _locals && i < _locals->count ? &_locals->vars[i] : nullptr; }

// Relies on the ascending starts that WeaverImage::load() enforces: the last module starting at or
// before pc wins. With starts 0, 40 and 90, pc 60 is in module 1.
std::uint16_t WeaverScript::moduleAt(std::uint32_t pc) const
{
    std::uint16_t count = _image.moduleCount();
    if (count < 2)
        return 0;
    std::uint16_t found = 0;
    for (std::uint16_t m = 1; m < count; ++m)
        if (_image.moduleStart(m) <= pc)
            found = m;
    return found;
}

// ---- text pool -------------------------------------------------------------

std::uint32_t WeaverScript::internText(const char* text)
{
    if (!text)
        text = "";
    std::uint32_t length = static_cast<std::uint32_t>(std::strlen(text));
    // Texts lie end to end, each with its closing zero, so the search hops by length + 1. Equal
    // texts share one offset, which keeps a native that returns the same text over and over from
    // filling the pool.
    for (std::uint32_t at = 0; at < _dynUsed; at += static_cast<std::uint32_t>(std::strlen(_dynPool + at)) + 1)
        if (std::strcmp(_dynPool + at, text) == 0)
            return at;
    std::uint64_t need = std::uint64_t(_dynUsed) + length + 1;
    // The pool grows in steps of 128 bytes and keeps at least one byte spare. With 120 of 128
    // bytes used, a text of length 7 needs 128 and moves the pool to 256. Offsets survive the
    // move, but pointers from poolText() do not.
    if (need >= _dynCapacity) {
        std::uint64_t capacity = _dynCapacity;
        while (capacity <= need)
            capacity += 128;
        char* grown = capacity <= 0xffffffffu ? static_cast<char*>(allocateDefault(capacity, kSource, __LINE__)) : nullptr;
        if (!grown) {
            fail(kWeaverNoMemory, "text pool", __LINE__);
            return 0;
        }
        // Only the characters are copied in further down, so their closing zeros come from this
        // clearing.
        std::memset(grown, 0, capacity);
        if (_dynPool)
            std::memcpy(grown, _dynPool, _dynUsed);
        freeDefault(_dynPool, kSource, __LINE__);
        _dynPool = grown;
        _dynCapacity = static_cast<std::uint32_t>(capacity);
    }
    std::uint32_t at = _dynUsed;
    std::memcpy(_dynPool + at, text, length);
    _dynUsed += length + 1;
    return at;
}

const char* WeaverScript::poolText(std::uint32_t offset) const { return offset < _dynUsed ? _dynPool + offset : ""; }

// Resolves the text but keeps the word beside it. For kVariantString the word is a string number
// in the image, for kVariantPoolText an offset into the text pool, so the type must travel with
// the word.
QlVariant WeaverScript::valueAsVariant(const WeaverValue& v) const
{
    QlVariant out;
    switch (v.type) {
    case kVariantString: {
        const char* t = _image.stringText(v.value);
        out.setRaw(kVariantString, v.value, QlString(t ? t : ""));
        break;
    }
    case kVariantPoolText:
        out.setRaw(kVariantPoolText, v.value, QlString(poolText(v.value)));
        break;
    case kVariantFloat:
        out.setFloat(asFloat(v.value));
        break;
    case kVariantFixed:
        out.setFixed(static_cast<std::int32_t>(v.value));
        break;
    default:
        out.setInt(static_cast<std::int32_t>(v.value));
        break;
    }
    return out;
}

// ---- instructions ----------------------------------------------------------

bool WeaverScript::operand(std::uint32_t k, std::uint16_t* out)
{
    // k counts words from the opcode, so operand 1 is the word right after it.
    if (_image.codeWord(_pc + k, out))
        return true;
    fail(kWeaverBadCode, "operand past the end of the code", __LINE__);
    return false;
}

// A code word is too narrow for a full address or literal, so the operand is an index into the
// constants, and the 32-bit word found there is the result.
bool WeaverScript::label(std::uint32_t k, std::uint32_t* target)
{
    std::uint16_t index;
    if (!operand(k, &index))
        return false;
    if (_image.constant(index, target))
        return true;
    fail(kWeaverBadCode, "constant index past the pool", __LINE__);
    return false;
}

void WeaverScript::assignTo(QlVariant* target, const WeaverValue& v)
{
    switch (v.type) {
    case kVariantInt:
        target->setInt(static_cast<std::int32_t>(v.value));
        break;
    case kVariantFloat:
        target->setFloat(asFloat(v.value));
        break;
    case kVariantFixed:
        target->setFixed(static_cast<std::int32_t>(v.value));
        break;
    case kVariantString:
    // Going through valueAsVariant() gives the variable the resolved text as well as the number.
    case kVariantPoolText:
        *target = valueAsVariant(v);
        break;
    default:
        break;
    }
}

// Two ints stay in integer arithmetic, and other pairs are computed as floats, though comparisons
// and logic still give int 0 or 1. The right operand was pushed last, so it comes off first.
void WeaverScript::binary(std::uint16_t op)
{
    WeaverValue r = pop();
    WeaverValue l = pop();
    if (l.type == kVariantInt && r.type == kVariantInt) {
        std::int32_t a = static_cast<std::int32_t>(l.value), b = static_cast<std::int32_t>(r.value);
        // Unsigned copies let overflow wrap where signed arithmetic would be undefined: 0x7fffffff
        // + 1 gives 0x80000000.
        std::uint32_t ua = l.value, ub = r.value;
        std::uint32_t out = 0;
        switch (op) {
        case kOpAdd: out = ua + ub; break;
        case kOpSub: out = ua - ub; break;
        case kOpMul: out = ua * ub; break;
        case kOpDiv:
        case kOpMod:
            // Dividing by zero gives back the left operand: 7 / 0 and 7 % 0 are both 7.
            if (b == 0) {
                out = ua;
            } else if (a == INT32_MIN && b == -1) {
                // -2147483648 / -1 does not fit in 32 bits and is undefined in C++, for the
                // remainder too. Nothing is pushed, and execute() leaves _pc on the instruction
                // because the state has failed.
                fail(kWeaverBadOperation, op == kOpDiv ? "integer division overflows" : "integer remainder overflows",
                     __LINE__);
                return;
            } else {
                out = static_cast<std::uint32_t>(op == kOpDiv ? a / b : a % b);
            }
            break;
        // Only the low five bits of the count are used, so a shift by 33 shifts by 1.
        case kOpShl: out = ua << (ub & 31); break;
        case kOpShr: out = static_cast<std::uint32_t>(a >> (ub & 31)); break;
        case kOpBand: out = ua & ub; break;
        case kOpBor: out = ua | ub; break;
        case kOpLt: out = a < b; break;
        case kOpGt: out = a > b; break;
        case kOpEq: out = ua == ub; break;
        case kOpNe: out = ua != ub; break;
        case kOpLe: out = a <= b; break;
        case kOpGe: out = a >= b; break;
        case kOpLand: out = a != 0 && b != 0; break;
        case kOpLor: out = a != 0 || b != 0; break;
        default: break;
        }
        push(out, kVariantInt);
        return;
    }
    float fa = numeric(l), fb = numeric(r);
    double a = fa, b = fb;
    switch (op) {
    case kOpAdd: push(bitsOf(static_cast<float>(a + b)), kVariantFloat); return;
    case kOpSub: push(bitsOf(static_cast<float>(a - b)), kVariantFloat); return;
    case kOpMul: push(bitsOf(static_cast<float>(a * b)), kVariantFloat); return;
    case kOpDiv: push(bitsOf(std::fabs(b) > kDivideEpsilon ? static_cast<float>(a / b) : fa), kVariantFloat); return;
    case kOpMod: push(bitsOf(std::fabs(b) > kDivideEpsilon ? std::fmod(fa, fb) : fa), kVariantFloat); return;
    case kOpShl:
    case kOpShr:
    case kOpBand:
    case kOpBor: push(l.value, kVariantFloat); return;
    case kOpLt: push(a < b, kVariantInt); return;
    case kOpGt: push(a > b, kVariantInt); return;
    case kOpEq: push(std::fabs(static_cast<float>(a - b)) < kEqualEpsilon, kVariantInt); return;
    case kOpNe: push(std::fabs(static_cast<float>(a - b)) > kEqualEpsilon, kVariantInt); return;
    case kOpLe: push(a <= b, kVariantInt); return;
    case kOpGe: push(a >= b, kVariantInt); return;
    case kOpLand: push(fa != 0.0f && fb != 0.0f, kVariantInt); return;
    case kOpLor: push(fa != 0.0f || fb != 0.0f, kVariantInt); return;
    default: return;
    }
}

void WeaverScript::step()
{
    std::uint16_t op;
    if (!_image.codeWord(_pc, &op)) {
        fail(kWeaverBadCode, "program counter past the end of the code", __LINE__);
        return;
    }
    // Each instruction starts at a cost of 1; kOpAlloc raises it after it succeeds.
    _stepCost = 1;
    // The machine's own allocations fail as state -3; this catches what the value and
    // string types underneath may still throw.
    try {
        execute(op);
    } catch (const std::bad_alloc&) {
        fail(kWeaverNoMemory, "out of memory", __LINE__);
    }
}

std::int32_t WeaverScript::runFrame(int budget)
{
    // These three states last only until the next frame. Any other state is kept, so an ended or
    // failed script does not start again.
    if (_state == kWeaverWaiting || _state == kWeaverCalling || _state == kWeaverDebugStop)
        _state = kWeaverRunning;
    // Work beyond an earlier budget is paid off first. With a budget of 100 and a debt of 250, two
    // frames run nothing and the third has 50 left to spend.
    std::int64_t spent = _stepDebt < budget ? _stepDebt : budget;
    _stepDebt -= spent;
    while (spent < budget && _state == kWeaverRunning && !ended()) {
        step();
        spent += _stepCost;
    }
    // The last step may overshoot: at 99 of 100, a step costing 40 ends at 139 and carries 39
    // over.
    if (spent > budget)
        _stepDebt += spent - budget;
    return _state;
}

void WeaverScript::execute(std::uint16_t op)
{
    std::uint16_t a = 0;
    std::uint32_t target = 0, word = 0;
    switch (op) {
    case kOpAssign:
    case kOpInc:
    case kOpDec: {
        // The value lies above its destination; increment and decrement have only the destination.
        WeaverValue value = op == kOpAssign ? pop() : WeaverValue{};
        WeaverValue dest = pop();
        if (!dest.source) {
            fail(kWeaverBadOperation, "assignment to a value that is not a variable", __LINE__);
            return;
        }
        if (op == kOpAssign) {
            assignTo(dest.source, value);
        } else {
            int delta = op == kOpInc ? 1 : -1;
            // The new value comes from the word copied when the variable was pushed, not from a
            // fresh read of the variable.
            if (dest.type == kVariantInt)
                dest.source->setInt(static_cast<std::int32_t>(dest.value + static_cast<std::uint32_t>(delta)));
            else
                dest.source->setFloat(asFloat(dest.value) + static_cast<float>(delta));
        }
        // The variable goes back on the frame, so the assignment can be used as a value or as the
        // target of another one.
        pushVariable(dest.source);
        ++_pc;
        return;
    }
    case kOpNot: {
        WeaverValue v = pop();
        if (v.type == kVariantFloat)
            push(bitsOf(asFloat(v.value) == 0.0f ? 1.0f : 0.0f), kVariantFloat);
        else
            push(v.value == 0, v.type == kVariantFixed ? kVariantFixed : kVariantInt);
        ++_pc;
        return;
    }
    case kOpNeg: {
        WeaverValue v = pop();
        // Subtracting from 0 without a sign keeps -2147483648 defined, and it stays itself. Other
        // types have the sign bit flipped and go back as float.
        if (v.type == kVariantInt)
            push(0u - v.value, kVariantInt);
        else
            push(v.value ^ 0x80000000u, kVariantFloat);
        ++_pc;
        return;
    }
    case kOpAdd: case kOpSub: case kOpMul: case kOpDiv: case kOpMod:
    case kOpShl: case kOpShr: case kOpBand: case kOpBor:
    case kOpLt: case kOpGt: case kOpEq: case kOpNe: case kOpLe: case kOpGe: case kOpLand: case kOpLor:
        binary(op);
        if (_state >= 0)
            ++_pc;
        return;
    case kOpIf: {
        std::uint32_t elseTarget, endTarget;
        if (!label(1, &elseTarget) || !label(2, &endTarget))
            return;
        _pc += 3;
        pushBlock(kBlockIf, endTarget);
        // The condition is peeked at, not popped, so it stays on the frame. The block pushed above
        // holds the end address for a later kOpBreak of that kind.
        if (peek().value == 0)
            _pc = elseTarget;
        return;
    }
    case kOpSwitch: {
        std::uint32_t endTarget, defaultTarget;
        std::uint16_t n;
        if (!label(1, &endTarget) || !label(2, &defaultTarget) || !operand(3, &n))
            return;
        // Cases are compared in 16 bits, so 0x10005 matches case 5 and -1 matches case 0xffff.
        std::uint16_t value = static_cast<std::uint16_t>(peek().value);
        pushBlock(kBlockSwitch, endTarget);
        for (std::uint16_t i = 0; i < n; ++i) {
            // Cases follow as pairs of a value and a label index. Case 0 is in words 4 and 5, case
            // 1 in words 6 and 7, and the first match wins.
            std::uint16_t caseValue;
            if (!operand(4 + 2u * i, &caseValue) || !label(5 + 2u * i, &target))
                return;
            if (caseValue == value) {
                _pc = target;
                return;
            }
        }
        // Target 0 means there is no default, so the block just pushed is closed again and the
        // script goes on at the end of the switch.
        _pc = defaultTarget ? defaultTarget : popBlockTo(kBlockSwitch);
        return;
    }
    case kOpWhile: {
        std::uint32_t cont, exit;
        if (!label(1, &cont) || !label(2, &exit))
            return;
        // The continue block must lie directly under the exit block, because popBlockTo() removes
        // the two as a pair when the loop is left.
        pushBlock(kBlockContinue, cont);
        pushBlock(kBlockExit, exit);
        _pc += 3;
        if (peek().value == 0)
            _pc = popBlockTo(kBlockExit);
        return;
    }
    case kOpLoop:
        if (!label(1, &target))
            return;
        // The continue address is this instruction itself, so going round again opens both blocks
        // anew.
        pushBlock(kBlockContinue, _pc);
        pushBlock(kBlockExit, target);
        _pc += 2;
        return;
    case kOpGoto:
        if (!label(1, &target))
            return;
        // A goto leaves the ifs, switches and loops opened in this module but keeps the return
        // block, which ret() still needs.
        while (!_blocks.empty() && _blocks.back().kind != kBlockReturn)
            _blocks.pop_back();
        _pc = target;
        return;
    case kOpReturn:
        ret();
        return;
    case kOpWait:
        // The instruction runs once in each frame until the count is used up. A wait of 3 stops
        // the script in this frame and leaves 2, then 1, in the next two; the frame after that
        // reaches 0 and goes on with the next instruction.
        if (_wait < 1) {
            _wait = static_cast<std::int32_t>(pop().value);
            _state = kWeaverWaiting;
        } else if (--_wait < 1) {
            ++_pc;
        } else {
            _state = kWeaverWaiting;
        }
        return;
    case kOpCall:
        if (operand(1, &a))
            call(a);
        return;
    case kOpCallNative:
        if (operand(1, &a))
            callNative(a);
        return;
    case kOpPushShort:
        if (!operand(1, &a))
            return;
        // The word is not sign-extended: 0xffff is pushed as 65535.
        push(a, kVariantInt);
        _pc += 2;
        return;
    case kOpPushInt:
    case kOpPushFloat:
    case kOpPushFixed:
        if (!label(1, &word))
            return;
        push(word, op == kOpPushInt ? kVariantInt : op == kOpPushFloat ? kVariantFloat : kVariantFixed);
        _pc += 2;
        return;
    case kOpPushString:
        if (!operand(1, &a))
            return;
        push(a, kVariantString);
        _pc += 2;
        return;
    case kOpLocal:
    case kOpGlobal: {
        if (!operand(1, &a))
            return;
        _pc += 2;
        QlVariant* v = op == kOpLocal ? localVar(a) : globalVar(a);
        if (!v) {
            fail(kWeaverBadVariable, "variable index", __LINE__);
            return;
        }
        pushVariable(v);
        return;
    }
    case kOpLocalElement:
    case kOpGlobalElement: {
        if (!operand(1, &a))
            return;
        _pc += 2;
        // The element number was computed in a frame of its own, which is closed here so that the
        // variable lands in the surrounding expression.
        std::uint16_t element = static_cast<std::uint16_t>(pop().value);
        closeFrame();
        if (_state < 0)
            return;
        // The sum wraps at 16 bits, so base 10 with element -1 gives 9. The index is checked
        // against all the variables, not against the bounds of the one array.
        std::uint16_t index = static_cast<std::uint16_t>(a + element);
        QlVariant* v = op == kOpLocalElement ? localVar(index) : globalVar(index);
        if (!v) {
            fail(kWeaverBadVariable, "variable index", __LINE__);
            return;
        }
        pushVariable(v);
        return;
    }
    case kOpOpen:
        openFrame();
        ++_pc;
        return;
    case kOpClose:
        closeFrame();
        if (_state >= 0)
            ++_pc;
        return;
    case kOpAlloc:
        if (!operand(1, &a) || !allocLocals(a))
            return;
        // A large frame takes time to construct, so it is charged as several steps against the
        // budget.
        _stepCost = 1 + a / kLocalSlotsPerStep;
        _pc += 2;
        return;
    case kOpArg: {
        if (!operand(1, &a))
            return;
        WeaverValue v = pop();
        // Arguments go into the newest frame, made by the last kOpAlloc, while _locals still
        // serves the module that computes them.
        if (!_newest || a >= _newest->count) {
            fail(kWeaverBadOperation, "argument index past the allocated arguments", __LINE__);
            return;
        }
        assignTo(&_newest->vars[a], v);
        _pc += 2;
        return;
    }
    case kOpClear:
        _frame->depth = 0;
        ++_pc;
        return;
    case kOpBreak:
        if (!operand(1, &a))
            return;
        // The operand names the kind of block to leave, so this one instruction ends ifs, switches
        // and loops and also continues a loop.
        _pc = popBlockTo(a);
        return;
    case kOpLine:
        if (operand(1, &a))
            line(a);
        return;
    default:
        fail(kWeaverBadCode, "unknown opcode", __LINE__);
        return;
    }
}

// ---- module and native calls ----------------------------------------------

void WeaverScript::traceLine(std::int32_t level, const char* labelText, const char* name)
{
    if (!trace || traceLevel < level)
        return;
    // Sized for a label of 16 characters, a name cut to 48 and the closing zero.
    char text[65];
    std::snprintf(text, sizeof text, "%s%.48s", labelText, name ? name : "");
    trace(text);
}

void WeaverScript::call(std::uint16_t m)
{
    if (m >= _image.moduleCount()) {
        fail(kWeaverBadCode, "module index past the module table", __LINE__);
        return;
    }
    // When _newest is the running module's own frame, nothing was allocated for the callee, and
    // going on would hand it the caller's variables.
    if (!_newest || _newest == _locals) {
        fail(kWeaverBadOperation, "module call without its argument frame", __LINE__);
        return;
    }
    // The frame in which the arguments were computed is closed here and opened again below,
    // emptied, as the callee's own.
    closeFrame();
    if (_state < 0)
        return;
    _module = m;
    _pc += 2;
    // _pc is already past the call, so the block holds the address where the caller goes on.
    pushBlock(kBlockReturn, _pc);
    openFrame();
    if (_state < 0)
        return;
    _frame->depth = 0;
    // This 0 is the result of a module that returns without leaving a value.
    push(0, kVariantInt);
    _locals = _newest;
    _locals->flags |= 1;
    _pc = _image.moduleStart(m);
    traceLine(3, "Module Call   : ", _image.moduleName(m));
}

void WeaverScript::ret()
{
    ++_pc;
    // Read before freeLocals() deletes the frame that carries the flag.
    bool running = _locals && (_locals->flags & 1);
    freeLocals();
    // In a nested call such as f(g()), the frame under g's is the half-filled argument frame of f.
    // _locals has to skip it to reach the module that is running, while _newest stays on it so
    // that the remaining arguments still arrive there.
    if (running)
        while (_locals && !(_locals->flags & 1))
            _locals = _locals->previous;
    // Only the outermost operand frame has no outer one, so this return ends the script.
    if (!_frame->outer) {
        traceLine(2, "Module End    : ", _image.moduleName(_module));
        _runFlags |= 1;
        _state = kWeaverEnded;
        return;
    }
    traceLine(4, "Module Return : ", _image.moduleName(_module));
    // The top of the callee's frame is the result and moves to the caller's frame.
    WeaverValue v = pop();
    _frame = _frame->outer;
    if (_frame->depth < kFrameEntries)
        _frame->entries[_frame->depth++] = v;
    // Loop and if blocks still open inside the module are dropped along with its return block.
    _pc = popBlockTo(kBlockReturn);
    // The calling module was not stored, so it is found again from the return address.
    _module = moduleAt(_pc);
}

void WeaverScript::callNative(std::uint16_t id)
{
    // Everything in this branch happens once for each call. A native that needs several frames
    // finds _call set on later passes and goes straight to its handler, since _pc stays on the
    // instruction until it finishes.
    if (!_call) {
        closeFrame();
        if (_state < 0)
            return;
        _call = _natives ? _natives->findNative(id, *this) : nullptr;
        if (!_call) {
            _flags |= 2;
            // Set directly and not through fail(), so an unknown id is not written to the check
            // report.
            _state = kWeaverUnknownNative;
            return;
        }
        Locals* args = _newest;
        if (args && args->count > WeaverCall::kMaxArguments) {
            delete _call;
            _call = nullptr;
            fail(kWeaverBadOperation, "native call with more than 16 arguments", __LINE__);
            return;
        }
        if (args) {
            // The arguments are copied into the call because their frame is destroyed below,
            // before the handler first runs. A kind without a case leaves its slot as it was but
            // still counts in argCount.
            for (std::uint16_t i = 0; i < args->count; ++i) {
                const QlVariant& v = args->vars[i];
                QlVariant& slot = _call->args[_call->argCount++];
                switch (v.kind()) {
                case kVariantInt: slot.setInt(v.toInt()); break;
                case kVariantUInt: slot.setUnsigned(v.toUnsigned()); break;
                case kVariantFloat: slot.setFloat(v.toFloat()); break;
                case kVariantString: slot.setText(v.toString()); break;
                case kVariantBytes: slot = v; break;
                case kVariantFixed: slot.setFixed(v.toFixed()); break;
                case kVariantPoolText: slot.setRaw(kVariantPoolText, v.word(), v.toString()); break;
                default: break;
                }
            }
            // _locals must not be left pointing at the frame about to be destroyed, so it moves
            // out to the nearest running module.
            if (args == _locals) {
                _locals = args->previous;
                while (_locals && !(_locals->flags & 1))
                    _locals = _locals->previous;
            }
            _newest = args->previous;
            destroyLocals(args);
        }
        traceLine(5, "Instruction   : ", _call->name);
    }
    if (_call->handler)
        _call->handler(*_call);
    else
        _call->setResult(QlVariant(0));
    // Tested before isFinished(), so a handler that both sets a result and fails counts as failed.
    if (_call->fault) {
        char message[96];
        // The message is composed first, as both of its texts are reached through the call deleted
        // next.
        std::snprintf(message, sizeof message, "%s: %s", _call->name, _call->fault);
        delete _call;
        _call = nullptr;
        fail(kWeaverBadOperation, message, __LINE__);
        return;
    }
    // The call is kept, and runFrame() comes back to the same instruction in the next frame.
    if (!_call->isFinished()) {
        _state = kWeaverCalling;
        return;
    }
    // A request to end counts only once the native has finished, and it sets the same bit as the
    // return of the main module.
    if (_call->isEndRequested())
        _runFlags |= 1;
    QlVariant result = _call->result;
    // An operand holds one word, and for kVariantString that word is a string number in the image,
    // which a text made at run time does not have. The text is therefore moved into the pool and
    // its offset is pushed.
    if (result.kind() == kVariantString) {
        QlString text = result.toString();
        std::uint32_t at = internText(text.c_str());
        result.setRaw(kVariantPoolText, at, text);
    }
    pushVariant(result);
    delete _call;
    _call = nullptr;
    // internText() may have failed, and then _pc stays on the call.
    if (_state >= 0)
        _pc += 2;
}

// ---- debugger step point and parameter display ------------------------------

void WeaverScript::line(std::uint16_t n)
{
    // Moved on before any stop, so a resumed script continues after this instruction and does not
    // stop at the same line again.
    _pc += 2;
    if (!debugger)
        return;
    _line = n;
    // Pending writes from the debugger: the write's extra word is the variable
    // index, globals first, then the running module's locals.
    if (QlkWriteListHolder* writes = QlkServices::instance().writeList) {
        QlVariant value;
        std::uint32_t index = 0;
        while (writes->takeFirst(&value, &index)) {
            // With 10 globals, index 12 means local 2. A write whose index fits neither is taken
            // off the list and dropped.
            QlVariant* v = index < _globals.size() ? globalVar(index) : localVar(index - static_cast<std::uint32_t>(_globals.size()));
            if (v)
                v->assignConverted(value);
        }
    }
    const char* name = _image.scriptName();
    bool stopped = false;
    switch (debugger->state(name)) {
    case 0:
        stopped = debugger->askStop(debuggerArgument, n) == 1;
        break;
    case 1:
        debugger->setState(name, 5);
        break;
    case 2:
    case 5:
        debugger->tell(debuggerArgument, 0, -1);
        stopped = debugger->askStop(debuggerArgument, n) == 1;
        break;
    case 3:
        // State 3 lets lines of other modules pass and stops once the module of the last stop is
        // running again. State 4 stops at any line and records its module for that comparison.
        if (_module == _stopModule) {
            debugger->tell(debuggerArgument, 1, n);
            _state = kWeaverDebugStop;
            stopped = true;
        }
        break;
    case 4:
        debugger->tell(debuggerArgument, 1, n);
        _stopModule = _module;
        _state = kWeaverDebugStop;
        stopped = true;
        break;
    default:
        break;
    }
    // A stop granted by askStop() has not set the state yet, as states 3 and 4 do for themselves.
    if (stopped && _state != kWeaverDebugStop) {
        _state = kWeaverDebugStop;
        _stopModule = _module = moduleAt(_pc);
    }
    if (!stopped)
        return;
    QlkHostContext* host = QlkServices::instance().hostContext;
    QlkEventQueue* queue = host ? host->debuggerQueue() : nullptr;
    if (!queue)
        return;
    auto report = [&](const QlVariant* v, const char* symbol, std::uint16_t elements, std::uint16_t element) {
        QlString label(symbol);
        // Only arrays get an index, so a single variable is reported under its bare name.
        if (elements > 1)
            label.appendFormat("[%d]", element);
        QlVariant five[5] = {QlVariant(0), QlVariant(v->toString()), QlVariant(static_cast<std::int32_t>(v->kind())),
                             QlVariant(label), QlVariant(name)};
        queue->postEvent(3, 1213, 6, five);
    };
    // index counts slots across all symbols while e starts over for each one. After symbols of 1
    // and 4 elements, the next symbol begins at slot 5.
    std::uint32_t index = 0;
    for (std::uint32_t g = 0; g < _image.globalSymbolCount(); ++g) {
        std::uint16_t elements = 1;
        const char* symbol = _image.globalSymbolName(g, &elements);
        for (std::uint16_t e = 0; e < (elements ? elements : 1); ++e, ++index)
            if (QlVariant* v = globalVar(index))
                report(v, symbol, elements, e);
    }
    // Locals are numbered from 0 again, and _module picks the symbols that belong to the frame in
    // _locals.
    index = 0;
    for (std::uint16_t i = 0; i < _image.moduleLocalCount(_module); ++i) {
        std::uint16_t elements = 1;
        const char* symbol = _image.localSymbolName(_module, i, &elements);
        for (std::uint16_t e = 0; e < (elements ? elements : 1); ++e, ++index)
            if (QlVariant* v = localVar(index))
                report(v, symbol, elements, e);
    }
}

// Draws the globals and the running module's locals as text rows of 8 units over a filled
// rectangle. Column and row count from 1, so 1 and 1 is the corner at 0, 0.
void WeaverScript::showParams(int column, int row)
{
    QlkHostContext* host = QlkServices::instance().hostContext;
    if (!host)
        return;
    int g = static_cast<int>(_globals.size());
    int l = _locals ? static_cast<int>(_locals->count) : 0;
    // The 8 extra rows cover the headings and gaps: 2 globals and 1 local give 11 rows, or 88
    // units.
    host->debugRect(static_cast<float>((column - 1) * 8), static_cast<float>((row - 1) * 8), 176.0f,
                    static_cast<float>((g + l + 8) * 8), 0x77000000u);
    host->debugText(column, row, "Weaver Script Param");
    host->debugText(column, row + 2, "[GLOBAL]");
    auto show = [&](const QlVariant& v, int index, int lineRow) {
        char text[96];
        switch (v.kind()) {
        case kVariantInt: case kVariantUInt: case kVariantFloat: case kVariantString: case kVariantFixed:
            std::snprintf(text, sizeof text, "PARAM[%02d] = %s", index, v.toText());
            break;
        case kVariantBytes:
            std::snprintf(text, sizeof text, "PARAM[%02d] = DATA BUFFER", index);
            break;
        default:
            // Other kinds draw an empty text, which keeps their row so that the rows below stay in
            // line with their index.
            text[0] = 0;
            break;
        }
        host->debugText(column, lineRow, text);
    };
    for (int i = 0; i < g; ++i)
        show(_globals[static_cast<std::size_t>(i)], i, row + 3 + i);
    // One row stays empty between the last global and this heading: with row 1 and 2 globals, the
    // globals are on rows 4 and 5 and the heading is on row 7.
    host->debugText(column, row + 3 + g + 1, "[LOCAL]");
    for (int j = 0; j < l; ++j)
        show(_locals->vars[static_cast<std::size_t>(j)], j, row + 3 + g + 2 + j);
}

} // namespace quill
