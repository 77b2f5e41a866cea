// What one double-up try of a slot title can pay: the double-up line's bonus and the pay table's rows, capped once.
#include "framework/slot/DoubleUpPays.h"

#include <algorithm>

#include "framework/SlotLogic.h"

namespace app {

namespace {
// In 64 bits: a large stake times a row would wrap in 32.
std::uint32_t capped(std::uint64_t pay) { return std::uint32_t(std::min<std::uint64_t>(pay, kDoubleUpPayCap)); }
} // namespace

std::uint32_t doubleUpLineBonus(const SlotLogic& dup, std::uint32_t stake)
{
    return capped(std::uint64_t(dup.lineWin(0, 1)) * stake);
}

std::uint32_t doubleUpRowPay(const SlotLogic& dup, std::int32_t row, std::uint32_t stake)
{
    return capped(std::uint64_t(dup.payRowValue(row)) * stake);
}

} // namespace app
