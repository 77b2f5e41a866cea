// Assembles Weaver script text into the chunked script image that the machine loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wvasm {

// Statements, one a line (";" starts a comment):
//   .name TEXT            the script's name
//   .global NAME [n]      a global (n elements for an array)
//   .module NAME          a module starting here; .local NAME [n] adds its locals
//   .word N               a raw code word
//   LABEL:                a code label
//   MNEMONIC operands     e.g. PUSHI 5, PUSHF 1.5, PUSHX 1.5, PUSHSTR "text", IF else end,
//                         SWITCH end default v1 l1 ..., CALL module, CALLN 0x1001
// Label and constant operands are names or literals; "#N" writes operand word N as it is.
bool assemble(const std::string& source, std::vector<std::uint8_t>* image, std::string* error);

} // namespace wvasm
