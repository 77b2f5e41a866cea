// The installer client's readers of reply values: numbers, times, texts, storage sizes and orders, volume names.
#include "PfInstall_c.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pfinstall {

namespace {

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digits of one base and nothing else (strtoul alone would take a sign or spaces).
bool allDigits(const char* text, std::size_t n, int base)
{
    if (n == 0)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        const int d = digitValue(text[i]);
        if (d < 0 || d >= base)
            return false;
    }
    return true;
}

} // namespace

bool readNumber(const char* text, std::uint32_t* out)
{
    if (text == nullptr || *text < '0' || *text > '9')
        return false;
    const std::size_t n = std::strlen(text);
    int base = 10;
    std::size_t at = 0;
    if (n > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        at = 2;
    } else if (n > 1 && text[0] == '0') {
        base = 8;
        at = 1;
    }
    if (!allDigits(text + at, n - at, base))
        return false;
    errno = 0;
    const unsigned long long v = std::strtoull(text + at, nullptr, base);
    if (errno != 0 || v > 0xFFFFFFFFull)
        return false;
    *out = std::uint32_t(v);
    return true;
}

void readTime(const char* text, PfInstallTime* t)
{
    if (text == nullptr || std::strlen(text) != 14 || !allDigits(text, 14, 10))
        return;
    auto field = [text](int at, int n) {
        int v = 0;
        for (int i = 0; i < n; ++i)
            v = v * 10 + (text[at + i] - '0');
        return v;
    };
    t->year = std::uint16_t(field(0, 4));
    t->month = std::uint8_t(field(4, 2));
    t->day = std::uint8_t(field(6, 2));
    t->hour = std::uint8_t(field(8, 2));
    t->minute = std::uint8_t(field(10, 2));
    t->second = std::uint8_t(field(12, 2));
}

void readText(const char* text, char* field, std::size_t size)
{
    if (text != nullptr && std::strlen(text) < size)
        std::memcpy(field, text, std::strlen(text) + 1);
}

bool readSize(const char* text, std::uint64_t* out)
{
    if (text == nullptr)
        return false;
    if (*text == '+')
        ++text;
    const std::size_t n = std::strlen(text);
    if (n == 0 || n > 20)
        return false;
    int base = 10;
    std::size_t at = 0;
    std::size_t length = n;
    if (n > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        at = 2;
        length = n - 2;
    } else if (text[n - 1] == 'h' || text[n - 1] == 'H') {
        base = 16;
        length = n - 1;
    } else if (n > 1 && text[0] == '0') {
        base = 8;
        at = 1;
        length = n - 1;
    }
    if (!allDigits(text + at, length, base))
        return false;
    char digits[24];
    std::memcpy(digits, text + at, length);
    digits[length] = '\0';
    errno = 0;
    const unsigned long long v = std::strtoull(digits, nullptr, base);
    if (errno != 0)
        return false;
    *out = v;
    return true;
}

void readAreas(PcpStream* stream, PfInstallSpd* out)
{
    std::memset(out, 0, sizeof(*out));
    for (std::int32_t& o : out->order)
        o = -1;
    struct Field {
        const char* keyword;
        std::uint64_t PfInstallSpd::*field;
    };
    static constexpr Field kFields[] = {{"original0", &PfInstallSpd::original0}, {"original1", &PfInstallSpd::original1},
                                        {"patch0", &PfInstallSpd::patch0},       {"patch1", &PfInstallSpd::patch1},
                                        {"os", &PfInstallSpd::os},               {"app_data", &PfInstallSpd::appData}};
    for (const Field& f : kFields) {
        std::uint64_t v = 0;
        if (readSize(pcpaGetCommand(stream, f.keyword), &v))
            out->*f.field = v;
    }
    const char* order = pcpaGetCommand(stream, "order");
    if (order == nullptr)
        return;
    const std::size_t n = std::strlen(order);
    for (std::size_t i = 0; i < 8 && 2 * i + 1 < n; ++i) {
        const char hi = order[2 * i];
        const char lo = order[2 * i + 1];
        if (hi < '0' || hi > '9' || lo < '0' || lo > '9')
            continue; // not a pair of digits: no slot
        switch ((hi - '0') * 10 + (lo - '0')) {
        case 10: out->order[i] = 0; break;
        case 11: out->order[i] = 1; break;
        case 20: out->order[i] = 4; break;
        case 21: out->order[i] = 5; break;
        case 30: out->order[i] = 8; break;
        case 40: out->order[i] = 9; break;
        default: break;
        }
    }
}

bool readHexName(const char* text, char* out, std::size_t size)
{
    std::memset(out, 0, size);
    if (text == nullptr)
        return false;
    const std::size_t n = std::strlen(text);
    if (n % 2 != 0 || n / 2 >= size || !(n == 0 || allDigits(text, n, 16)))
        return false;
    for (std::size_t i = 0; i < n / 2; ++i)
        out[i] = char(digitValue(text[2 * i]) * 16 + digitValue(text[2 * i + 1]));
    return true;
}

bool appDataStatusOf(const char* word, std::int32_t* out)
{
    struct Word {
        const char* text;
        std::int32_t status;
    };
    static constexpr Word kWords[] = {{"available", PF_APPDATA_AVAILABLE}, {"restored", PF_APPDATA_RESTORED},
                                      {"unknown", PF_APPDATA_UNKNOWN},     {"error", PF_APPDATA_ERROR},
                                      {"needed", PF_APPDATA_NEEDED},       {"checking", PF_APPDATA_CHECKING},
                                      {"formatting", PF_APPDATA_FORMATTING}};
    if (word != nullptr)
        for (const Word& w : kWords)
            if (std::strcmp(word, w.text) == 0) {
                *out = w.status;
                return true;
            }
    return false;
}

std::int32_t busySlotOf(std::uint32_t bits)
{
    if (bits & 1u)
        return PF_SLOT_ORIGINAL0;
    if (bits & 2u)
        return PF_SLOT_ORIGINAL1;
    if (bits & 8u)
        return PF_SLOT_PATCH1;
    if (bits & 4u)
        return PF_SLOT_PATCH0;
    return -1;
}

} // namespace pfinstall
