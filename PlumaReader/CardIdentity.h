// Card identity values: the 20-digit BCD access code, the FeliCa IDm/PMm pair and the card id of either kind.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

namespace pluma {

struct PlumaAccessCode {
    std::array<std::uint8_t, 10> bytes{};

    static PlumaAccessCode invalid();
    bool isValid() const; // every nibble 0 to 9
    int digit(int index) const; // -1 past the 20th
    // The digits, grouped in fours when asked; empty when any nibble is above 9.
    std::string text(bool grouped = false) const;
    bool setDigit(int index, int value); // false past the 20th
    // Blanks, tabs and line ends are skipped; missing digits stay 0; any other
    // character or a 21st digit gives the invalid code.
    static PlumaAccessCode fromText(const std::string& text);
    bool operator==(const PlumaAccessCode& o) const { return bytes == o.bytes; }
    std::strong_ordering operator<=>(const PlumaAccessCode& o) const { return bytes <=> o.bytes; }
};

struct PlumaFeliCaId {
    std::array<std::uint8_t, 8> idm{};
    std::array<std::uint8_t, 8> pmm{};
    bool operator==(const PlumaFeliCaId& o) const { return idm == o.idm && pmm == o.pmm; }
};

struct PlumaCardId {
    enum Kind : std::uint32_t { None = 0, AccessCode = 1, FeliCaId = 2 };
    std::uint32_t kind = None;
    std::array<std::uint8_t, 16> payload{};

    static PlumaCardId fromAccessCode(const PlumaAccessCode& code);
    static PlumaCardId fromFeliCa(const PlumaFeliCaId& id);
    bool isValid() const;
    bool operator==(const PlumaCardId& o) const { return kind == o.kind && payload == o.payload; }
};

} // namespace pluma
