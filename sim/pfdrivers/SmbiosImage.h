// SMBIOS fixtures: builds a table with BIOS (0), system (1) and OEM-string (11) structures in dmidecode's dump format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pfsim {

struct SmbiosContent {
    std::string biosVendor = "Simulated BIOS Co.";
    std::string biosVersion = "1.00";
    std::string biosDate = "01/01/2020";
    std::string manufacturer = "NEC";
    std::string product = "Medal Cabinet PC";
    std::vector<std::string> oemStrings = {"PF", "1", "ZVK", "0", " "};
};

// The dump is what `dmidecode --dump-bin` writes and `--from-dump` reads: an
// SMBIOS 2.x entry point at offset 0 ("_SM_", with the "_DMI_" intermediate
// anchor at offset 16) whose table address is 32, and the table from offset 32.
std::vector<std::uint8_t> buildSmbiosDump(const SmbiosContent& content);

// Board contents of the platform models: 0 ZVK/NEC, 1 ZVM/Supermicro,
// 2 ZVM/Advantech, 3 ZVK2/NEC; anything else an unknown board.
SmbiosContent smbiosForBoard(unsigned boardType);

} // namespace pfsim
