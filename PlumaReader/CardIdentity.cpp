// Access-code digits and card ids.
#include "CardIdentity.h"

#include <cstring>

namespace pluma {

PlumaAccessCode PlumaAccessCode::invalid()
{
    PlumaAccessCode c;
    c.bytes.fill(0xFF);
    return c;
}

bool PlumaAccessCode::isValid() const
{
    for (std::uint8_t b : bytes) {
        if ((b >> 4) > 9 || (b & 0x0F) > 9)
            return false;
    }
    return true;
}

int PlumaAccessCode::digit(int index) const
{
    if (index < 0 || index >= 20)
        return -1;
    const std::uint8_t b = bytes[std::size_t(index / 2)];
    return index % 2 == 0 ? b >> 4 : b & 0x0F;
}

std::string PlumaAccessCode::text(bool grouped) const
{
    if (!isValid())
        return std::string();
    std::string out;
    for (int i = 0; i < 20; ++i) {
        out += char('0' + digit(i));
        if (grouped && i % 4 == 3 && i != 19)
            out += ' ';
    }
    return out;
}

bool PlumaAccessCode::setDigit(int index, int value)
{
    if (index < 0 || index >= 20)
        return false;
    std::uint8_t& b = bytes[std::size_t(index / 2)];
    const std::uint8_t v = std::uint8_t(value & 0x0F);
    b = index % 2 == 0 ? std::uint8_t((b & 0x0F) | v << 4) : std::uint8_t((b & 0xF0) | v);
    return true;
}

PlumaAccessCode PlumaAccessCode::fromText(const std::string& text)
{
    PlumaAccessCode c;
    int next = 0;
    for (char ch : text) {
        if (ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n')
            continue;
        if (ch < '0' || ch > '9' || next >= 20)
            return invalid();
        c.setDigit(next++, ch - '0');
    }
    return c;
}

PlumaCardId PlumaCardId::fromAccessCode(const PlumaAccessCode& code)
{
    PlumaCardId id;
    id.kind = AccessCode;
    std::memcpy(id.payload.data(), code.bytes.data(), 10);
    return id;
}

PlumaCardId PlumaCardId::fromFeliCa(const PlumaFeliCaId& f)
{
    PlumaCardId id;
    id.kind = FeliCaId;
    std::memcpy(id.payload.data(), f.idm.data(), 8);
    std::memcpy(id.payload.data() + 8, f.pmm.data(), 8);
    return id;
}

bool PlumaCardId::isValid() const
{
    if (kind == FeliCaId)
        return true;
    if (kind != AccessCode)
        return false;
    PlumaAccessCode c;
    std::memcpy(c.bytes.data(), payload.data(), 10);
    return c.isValid();
}

} // namespace pluma
