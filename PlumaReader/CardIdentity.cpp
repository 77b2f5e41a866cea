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
