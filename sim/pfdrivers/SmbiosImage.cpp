// SMBIOS table and entry-point construction, checksummed as firmware lays them out.
#include "pfdrivers/SmbiosImage.h"

#include <cstring>

namespace pfsim {

namespace {

void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint16_t v)
{
    b[at] = std::uint8_t(v);
    b[at + 1] = std::uint8_t(v >> 8);
}

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = std::uint8_t(v >> (8 * i));
}

// One structure: formatted area (header included) then its string set.
void addStructure(std::vector<std::uint8_t>& table, std::vector<std::uint8_t> formatted,
                  const std::vector<std::string>& strings)
{
    table.insert(table.end(), formatted.begin(), formatted.end());
    bool any = false;
    for (const std::string& s : strings) {
        if (s.empty())
            continue; // empty strings are referenced as 0 and not stored
        table.insert(table.end(), s.begin(), s.end());
        table.push_back(0);
        any = true;
    }
    if (!any)
        table.push_back(0);
    table.push_back(0);
}

std::uint8_t checksum(const std::vector<std::uint8_t>& b, std::size_t from, std::size_t count)
{
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum = std::uint8_t(sum + b[from + i]);
    return std::uint8_t(0x100 - sum);
}

// String numbers for a list where empty entries take no number.
std::vector<std::uint8_t> numbers(const std::vector<std::string>& strings)
{
    std::vector<std::uint8_t> n;
    std::uint8_t next = 1;
    for (const std::string& s : strings)
        n.push_back(s.empty() ? 0 : next++);
    return n;
}

} // namespace

std::vector<std::uint8_t> buildSmbiosDump(const SmbiosContent& c)
{
    std::vector<std::uint8_t> table;
    std::uint16_t handle = 0;
    std::uint16_t count = 0;
    std::size_t largest = 0;
    auto add = [&](std::vector<std::uint8_t> formatted, const std::vector<std::string>& strings) {
        const std::size_t before = table.size();
        put16(formatted, 2, handle++);
        addStructure(table, std::move(formatted), strings);
        largest = std::max(largest, table.size() - before);
        ++count;
    };

    { // type 0, BIOS information (SMBIOS 2.4 layout, 24 bytes)
        const std::vector<std::string> s = {c.biosVendor, c.biosVersion, c.biosDate};
        const auto n = numbers(s);
        std::vector<std::uint8_t> f(24, 0);
        f[0] = 0;
        f[1] = 24;
        f[4] = n[0];
        f[5] = n[1];
        put16(f, 6, 0xE000); // starting segment
        f[8] = n[2];
        f[9] = 0x0F;  // ROM size (n + 1) × 64 KB
        f[10] = 0x80; // characteristics: PCI supported
        f[20] = 1;    // BIOS major release
        f[22] = 0xFF; // no embedded controller
        f[23] = 0xFF;
        add(std::move(f), s);
    }
    { // type 1, system information (27 bytes)
        const std::vector<std::string> s = {c.manufacturer, c.product, "1.0", "0000000001"};
        const auto n = numbers(s);
        std::vector<std::uint8_t> f(27, 0);
        f[0] = 1;
        f[1] = 27;
        f[4] = n[0];
        f[5] = n[1];
        f[6] = n[2];
        f[7] = n[3];
        f[24] = 6; // wake-up type: power switch
        add(std::move(f), s);
    }
    { // type 11, OEM strings. A string set cannot hold an empty string, so
      // trailing empty ones are left out (the count says how many there are)
      // and an empty one between others is stored as a single blank.
        std::vector<std::string> s = c.oemStrings;
        while (!s.empty() && s.back().empty())
            s.pop_back();
        for (std::string& o : s)
            if (o.empty())
                o = " ";
        std::vector<std::uint8_t> f(5, 0);
        f[0] = 11;
        f[1] = 5;
        f[4] = std::uint8_t(s.size());
        add(std::move(f), s);
    }
    { // type 127, end of table
        std::vector<std::uint8_t> f(4, 0);
        f[0] = 127;
        f[1] = 4;
        add(std::move(f), {});
    }

    std::vector<std::uint8_t> dump(32, 0);
    std::memcpy(dump.data(), "_SM_", 4);
    dump[5] = 0x1F;
    dump[6] = 2;
    dump[7] = 4;
    put16(dump, 8, std::uint16_t(largest));
    std::memcpy(dump.data() + 16, "_DMI_", 5);
    put16(dump, 22, std::uint16_t(table.size()));
    put32(dump, 24, 32);
    put16(dump, 28, count);
    dump[30] = 0x24;
    dump[21] = checksum(dump, 16, 15);
    dump[4] = checksum(dump, 0, 31);
    dump.insert(dump.end(), table.begin(), table.end());
    return dump;
}

SmbiosContent smbiosForBoard(unsigned boardType)
{
    SmbiosContent c;
    switch (boardType) {
    case 0: c.manufacturer = "NEC"; c.oemStrings = {"PF", "1", "ZVK", "0", " "}; break;
    case 1: c.manufacturer = "Supermicro"; c.oemStrings = {"PF", "1", "ZVM", "", ""}; break;
    case 2: c.manufacturer = "Advantech"; c.oemStrings = {"PF", "1", "ZVM", "", ""}; break;
    case 3: c.manufacturer = "NEC"; c.oemStrings = {"PF", "1", "ZVK", "", "ZVK2"}; break;
    default: c.manufacturer = "Generic PC Maker"; c.oemStrings = {"", "", "XYZ", "", ""}; break;
    }
    return c;
}

} // namespace pfsim
