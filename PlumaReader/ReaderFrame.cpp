// Reader frames: sync 0xE0, escape 0xD0 (value - 1 behind it), 8-bit sum.
#include "ReaderFrame.h"

#include "PlumaDebugLog.h"

namespace pluma {

std::uint8_t ReaderFrame::sum8(const std::uint8_t* bytes, std::size_t count)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i + 1 < count; ++i)
        sum = std::uint8_t(sum + bytes[i]);
    return sum;
}

std::uint8_t ReaderFrame::address(std::uint8_t command, std::uint8_t unitOrSelector)
{
    if (command < 0x80)
        return unitOrSelector;
    return unitOrSelector == 255 ? 0x18 : std::uint8_t((unitOrSelector & 7) | 8);
}

std::vector<std::uint8_t> ReaderFrame::escapeRequest(const std::vector<std::uint8_t>& plain)
{
    std::vector<std::uint8_t> out;
    out.reserve(plain.size() * 2);
    for (std::size_t i = 0; i < plain.size(); ++i) {
        std::uint8_t b = plain[i];
        if (i > 0 && (b == kSync || b == kEscape)) {
            out.push_back(kEscape);
            out.push_back(std::uint8_t(b - 1));
        } else {
            out.push_back(b);
        }
    }
    return out;
}

std::vector<std::uint8_t> ReaderFrame::buildRequest(std::uint8_t unit, std::uint8_t sequence, std::uint8_t command,
                                                    const std::uint8_t* data, std::size_t length)
{
    std::uint8_t addr = address(command, unit);
    if (command >= 0x80) {
        if (length == 0)
            return {};
        addr = address(command, data[0]);
        ++data;
        --length;
    }
    if (length > 250)
        return {};
    std::vector<std::uint8_t> plain = {kSync, std::uint8_t(length + 5), addr, sequence, command, std::uint8_t(length)};
    plain.insert(plain.end(), data, data + length);
    plain.push_back(0);
    plain.back() = sum8(plain.data(), plain.size());
    std::vector<std::uint8_t> out = escapeRequest(plain);
    if (out.size() > kMaxFrame)
        return {};
    return out;
}

bool ReaderFrame::unescapeReply(const std::uint8_t* raw, std::size_t count, std::vector<std::uint8_t>& plain)
{
    plain.clear();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t b = raw[i];
        if (plain.size() >= 2 && b == kEscape && i + 1 < count) {
            b = std::uint8_t(raw[++i] + 1);
        }
        plain.push_back(b);
        if (plain.size() > kMaxFrame)
            return false;
    }
    return true;
}

std::size_t ReaderFrame::rawLength(const std::uint8_t* raw, std::size_t count)
{
    if (count < 2)
        return 0;
    const std::size_t decoded = std::size_t(raw[1]) + 2;
    std::size_t escapes = 0;
    std::size_t out = 2;
    for (std::size_t i = 2; i < count && out < decoded; ++i) {
        if (raw[i] == kEscape) {
            ++escapes;
            ++i; // the escaped value
        }
        ++out;
    }
    return decoded + escapes;
}

std::uint8_t ReaderFrame::frameCommand(const std::uint8_t* raw, std::size_t count)
{
    if (count == 0 || raw[0] != kSync) {
        plumaLog("Invalid Packet Header: sync:%02x ignored. \n", count ? raw[0] : 0);
        return 0;
    }
    std::vector<std::uint8_t> plain;
    unescapeReply(raw, count < 8 ? count : 8, plain);
    return plain.size() > 4 ? plain[4] : 0;
}

bool ReaderFrame::checkFrame(const std::uint8_t* raw, std::size_t count)
{
    std::vector<std::uint8_t> plain;
    if (!unescapeReply(raw, count, plain) || plain.size() < 3)
        return false;
    const std::uint8_t calc = sum8(plain.data(), plain.size());
    if (calc == plain.back())
        return true;
    plumaLog("SUMCHECK ERROR CALCSUM:%x DATASUM:%x\n", calc, plain.back());
    plumaLog("%s", maskedFrameDump(plain.data(), plain.size(), plain.size() < 7 ? plain.size() : 7).c_str());
    return false;
}

bool ReaderFrame::decodeReply(const std::uint8_t* raw, std::size_t count, Reply& out)
{
    std::vector<std::uint8_t> plain;
    if (!unescapeReply(raw, count, plain))
        return false;
    if (plain.empty() || plain[0] != kSync) {
        plumaLog("Invalid Packet Header: sync:%02x ignored. \n", plain.empty() ? 0 : plain[0]);
        return false;
    }
    // Header of seven bytes and the sum; the length byte must describe what arrived.
    if (plain.size() < 8 || std::size_t(plain[1]) + 2 != plain.size() || std::size_t(plain[6]) + 8 != plain.size())
        return false;
    const std::uint8_t calc = sum8(plain.data(), plain.size());
    if (calc != plain.back()) {
        plumaLog("SUMCHECK ERROR CALCSUM:%x DATASUM:%x\n", calc, plain.back());
        plumaLog("%s", maskedFrameDump(plain.data(), plain.size(), 7).c_str());
        return false;
    }
    out.address = plain[2];
    out.sequence = plain[3];
    out.command = plain[4];
    out.status = plain[5];
    out.data.assign(plain.begin() + 7, plain.end() - 1);
    return true;
}

} // namespace pluma
