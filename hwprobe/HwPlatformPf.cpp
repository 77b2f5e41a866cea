// The tool's platform over the shared platform library.
#include "HwPlatform.h"

#include <cstring>

#include "platform/PfBackup.h"
#include "platform/PfDipsw.h"
#include "platform/PfEeprom.h"
#include "platform/PfInstall.h"
#include "platform/PfMaster.h"
#include "platform/PfPlatform.h"
#include "platform/PfSram.h"
#include "win32/Socket.h"

namespace hwprobe {

namespace {

class LibraryPlatform final : public HwPlatform {
public:
    int socketsStartup(std::uint16_t* version) override
    {
        WSADATA data{};
        int rc = WSAStartup(MAKEWORD(2, 2), &data);
        *version = data.wVersion;
        return rc;
    }
    void socketsCleanup() override { WSACleanup(); }
    int sramInit() override
    {
        int rc = pfSramInit();
        _sramUp = rc == 0;
        return rc;
    }
    int sramExit() override
    {
        _sramUp = false;
        return pfSramExit();
    }
    int installInit() override { return pfInstallInit(); }
    int installExit() override { return pfInstallExit(); }
    int eepromInit() override { return pfEepromInit(nullptr); }
    int eepromExit() override { return pfEepromExit(); }
    int backupInit() override { return pfBackupInit(); }
    int backupExit() override { return pfBackupExit(); }
    int dipswInit() override { return pfDipswInit(); }
    int dipswExit() override { return pfDipswExit(); }
    int masterInit() override { return pfMasterInit(); }
    int masterExitA(int next, const char* text) override { return pfMasterExitA(std::uint32_t(next), text); }
    int masterExitW(int next, const char16_t* text) override { return pfMasterExitW(std::uint32_t(next), text); }

    int boardType(int* type) override
    {
        std::uint32_t value = 0;
        int rc = pfPlatformGetBoardType(&value);
        *type = int(value);
        return rc;
    }

    // Backup record 0 is the platform's system record: the first copy, else
    // the second, which then repairs the first.
    int readSystemRecord(std::uint8_t record[32]) override
    {
        const PfBackupRecord* pair = pfSysGetBackupRecord(0);
        if (pair == nullptr || pair->size < 32 || pair->size > 4096)
            return -3;
        std::uint8_t image[4096];
        int rc = pfBackupRecordReadDup(pair, image);
        if (rc == 0)
            std::memcpy(record, image, 32);
        return rc;
    }

    int dipsw(std::uint8_t* value) override { return pfDipswGetDipsw(value); }
    // Asked blocking, as the tool has nothing else to do meanwhile.
    int installGetSpd(HwStorageSizes* sizes) override
    {
        PfInstallSpd spd{};
        int rc = pfInstallGetSpd(&spd, 0);
        if (rc == 0)
            *sizes = HwStorageSizes{spd.original0, spd.original1, spd.patch0, spd.patch1, spd.os, spd.appData};
        return rc;
    }

    int sramSize(std::uint64_t* bytes) override
    {
        if (bytes == nullptr)
            return -2;
        if (!_sramUp)
            return -3;
        *bytes = pfSramGetSize();
        return 0;
    }

private:
    bool _sramUp = false;
};

} // namespace

HwPlatform& platformLibrary()
{
    static LibraryPlatform platform;
    return platform;
}

} // namespace hwprobe
