// pfprovision: writes the system record of a simulated arcade PC, as its factory set-up would.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pfdrivers/SimPlatform.h"
#include "platform/PfBackup.h"
#include "platform/PfEeprom.h"
#include "platform/PfSram.h"

namespace {

// The factory writes the machine's serial number into the system record (record 0), where the
// platform library reads it; a record left at its defaults holds "INVALID_SERIALNO".
constexpr std::size_t kSerialOffset = 15;
constexpr std::size_t kSerialLength = 16;
constexpr const char* kDefaultSerial = "ASIM-00000000001";

bool validSerial(const char* s)
{
    if (std::strlen(s) != kSerialLength)
        return false;
    for (const char* p = s; *p; ++p)
        if (!std::isalnum(static_cast<unsigned char>(*p)) && *p != '-')
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: pfprovision FOLDER REGION [BOARD [SERIAL]]\n"
                             "writes the region code and the machine serial number into the system record of\n"
                             "the simulated images in FOLDER (the folder MS_PF_SIM names); BOARD is the SMBIOS\n"
                             "board type (default 0), SERIAL the 16-character serial (default %s)\n",
                kDefaultSerial);
        return 2;
    }
    char* end = nullptr;
    const unsigned long region = std::strtoul(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || region > 255) {
        std::fprintf(stderr, "pfprovision: the region code is a number from 0 to 255\n");
        return 2;
    }
    const unsigned board = argc >= 4 ? unsigned(std::strtoul(argv[3], nullptr, 10)) : 0;
    const char* serial = argc == 5 ? argv[4] : kDefaultSerial;
    if (!validSerial(serial)) {
        std::fprintf(stderr, "pfprovision: the serial is 16 characters of letters, digits and '-'\n");
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    if (!std::filesystem::is_directory(argv[1], ec)) {
        std::fprintf(stderr, "pfprovision: \"%s\" is not a folder\n", argv[1]);
        return 1;
    }
    pfsim::SimPlatform sim(argv[1], board);
    if (pfEepromInit(nullptr) != 0 || pfSramInit() != 0 || pfBackupInit() != 0) {
        std::fprintf(stderr, "pfprovision: the simulated memories in \"%s\" cannot be opened\n", argv[1]);
        return 1;
    }
    int code = 1;
    if (const PfBackupRecord* pair = pfSysGetBackupRecord(0)) {
        std::vector<std::uint8_t> image(pair->size, 0);
        // Keep what an earlier set-up stored; a blank machine starts from the defaults.
        if (pfBackupRecordReadDup(pair, image.data()) != 0)
            pfSysGetDefaultRecord(0, image.data());
        image[12] = std::uint8_t(region);
        std::memcpy(image.data() + kSerialOffset, serial, kSerialLength);
        image[kSerialOffset + kSerialLength] = 0;
        if (pfBackupRecordWriteDup(pair, image.data()) == 0) {
            std::printf("pfprovision: region %lu, serial %s written to \"%s\"\n", region, serial, argv[1]);
            code = 0;
        }
    }
    if (code != 0)
        std::fprintf(stderr, "pfprovision: the system record could not be written\n");
    pfBackupExit();
    pfSramExit();
    pfEepromExit();
    return code;
}
