// The slot data file: every table of a slot data record as little-endian 32-bit words.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "SlotDataStore.h"

namespace slottools {

// Layout (all fields u32 little-endian unless marked i32; n-prefixed lists
// carry no end markers, the loader adds them):
//   magic "SLOT" (bytes 53 4C 4F 54), version 1
//   reels:         n, per reel: stops m, m x {symbol, weight}
//   weight totals: one per reel
//   window cells:  n, n x {reel i32, row offset i32}
//   lines:         n, per line: m, m x cell index
//   symbol lists:  n, per list: m, m x symbol
//   pay rows:      n, n x {symbol list index, kind, count, pay}
//   scatter cells: n, n x cell index
//   scatter groups:n, per group: m, m x symbol, k, k x pay
//   multipliers:   n, per row: symbol, k, k x factor
//   bonus table:   n (0xFFFFFFFF: none), n x 3 words, then the bonus value
constexpr uint32_t kSlotFileMagic = 0x544F4C53u;  // "SLOT" read as a little-endian word
constexpr uint32_t kSlotFileVersion = 1;

std::vector<uint8_t> encodeSlotData(const SlotDataStore& store);
// Fills `store` or returns a message naming what is wrong with the bytes.
std::string decodeSlotData(const std::vector<uint8_t>& bytes, SlotDataStore& store);

std::string readSlotDataFile(const std::string& path, SlotDataStore& store);
std::string writeSlotDataFile(const std::string& path, const SlotDataStore& store);

}  // namespace slottools
