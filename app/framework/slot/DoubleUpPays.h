// What one double-up try of a slot title can pay: the double-up line's bonus and the pay table's rows, capped once.
#pragma once

#include <cstdint>

namespace app {

class SlotLogic;

// The most one try's line bonus or one pay-table row pays, in credits.
constexpr std::uint32_t kDoubleUpPayCap = 100000;

// The double-up line (line 0 at a bet of 1) times the stake, at most kDoubleUpPayCap.
std::uint32_t doubleUpLineBonus(const SlotLogic& dup, std::uint32_t stake);
// Pay-table row `row` times the stake, at most kDoubleUpPayCap: the value the table shows.
std::uint32_t doubleUpRowPay(const SlotLogic& dup, std::int32_t row, std::uint32_t stake);

} // namespace app
