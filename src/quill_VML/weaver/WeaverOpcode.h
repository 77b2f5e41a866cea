// The Weaver instruction numbers. ORDER WEAVER-OPCODES: the assembler in tools/wvasm spells the same list.
#pragma once

#include <cstdint>

namespace quill {

enum WeaverOpcode : std::uint16_t {
    kOpAssign, kOpNot, kOpAdd, kOpSub, kOpMul, kOpDiv, kOpMod, kOpNeg, kOpInc, kOpDec,
    kOpShl, kOpShr, kOpBand, kOpBor, kOpLt, kOpGt, kOpEq, kOpNe, kOpLe, kOpGe,
    kOpLand, kOpLor, kOpIf, kOpSwitch, kOpWhile, kOpLoop, kOpGoto, kOpReturn, kOpWait, kOpCall,
    kOpCallNative, kOpPushShort, kOpPushInt, kOpPushFloat, kOpPushFixed, kOpPushString,
    kOpLocal, kOpLocalElement, kOpGlobal, kOpGlobalElement, kOpOpen, kOpClose, kOpAlloc, kOpArg,
    kOpClear, kOpBreak, kOpLine,
    kOpCount
};
static_assert(kOpCount == 47);

} // namespace quill
