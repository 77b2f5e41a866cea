// The hardware-monitor module: chip probing, banked register access, the once-a-minute temperature and fan cycle.
#include "platform/PfHm.h"

#include <cstring>

#include "Device_c.h"
#include "platform/PfBackup.h"
#include "win32/DeviceIo.h"
#include "win32/Mutex.h"

namespace {

constexpr DWORD kIoctlVersion = 0x9C406000u;
constexpr DWORD kIoctlConfigRead = 0x9C402004u;
constexpr DWORD kIoctlLpcRead = 0x9C40200Cu;  // IOCTL_VZSUPERIO_HWMONITOR_LPC_READ
constexpr DWORD kIoctlLpcWrite = 0x9C40A010u; // IOCTL_VZSUPERIO_HWMONITOR_LPC_WRITE
constexpr DWORD kMutexWait = 10;
constexpr std::uint32_t kCautionRecord = 8;
constexpr std::int32_t kCautionLevel = 75;
constexpr std::int32_t kWarningLevel = 70;
constexpr std::int32_t kTooHot = 90;

// Monitor registers.
enum : std::uint8_t {
    kConfig = 0x40, kBankSelect = 0x4E, kBeep = 0x56, kAddress = 0x48,
    kTemp1 = 0x27, kFan1 = 0x28, kFan2 = 0x29, kDivisor = 0x47, kDivisor3 = 0x5D, // bank 0
    kCpuTemp = 0x50, kCpuTempHalf = 0x51,                                         // bank 1
};

struct HmChip {
    bool present = false;
    std::uint8_t index = 0;
    std::uint8_t address = 0;
    std::uint32_t type = 0;
};

struct HmState {
    bool initialised = false;
    bool enabled = false;
    bool caution = false;
    bool flagMax = false, flagWarn = false, flagCaution = false;
    HANDLE mutex = nullptr;
    HANDLE device = INVALID_HANDLE_VALUE;
    std::uint32_t kind = 0;
    HmChip chips[2];
    std::int32_t cautionLevel = kCautionLevel;
    std::int32_t warningLevel = kWarningLevel;
    std::uint32_t recordCopy = 0;
    PfTimeval lastUpdate{};
    PfTimeval lastTemperatureTime{};
    std::uint32_t phase = 0;
    std::int32_t temperature1 = 0, cpuTemperature = 0;
    std::int32_t highestTemperature = 0;
    std::int32_t lastResult = 0;
    std::uint32_t fanRpm[2] = {};
    PfTimeval fanTime{};
    bool haveFans = false;
    std::int32_t cachedTemp1 = 0, cachedCpu = 0;
    PfTimeval tempTime{};
    bool haveTemps = false;
    std::int32_t currentBank = -1;
    std::int32_t lastReturned = 0;
    int debugLevel = 0;
};
HmState s_hm;

#define HM_DEBUG(level, ...)                                               \
    do {                                                                   \
        if (s_hm.debugLevel >= (level))                                    \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

PfResult pfHmLpcReadByte(std::uint8_t chip, std::uint8_t reg, std::uint8_t* value)
{
    std::uint8_t buffer[3] = {chip, reg, 0};
    DWORD returned = 0;
    if (!DeviceIoControl(s_hm.device, kIoctlLpcRead, buffer, 3, buffer, 3, &returned, nullptr) || returned != 3) {
        HM_DEBUG(1, "DeviceIoControl Error(%ld).\n", long(GetLastError()));
        return PF_HM_ERR_DEVICE;
    }
    *value = buffer[2];
    return PF_OK;
}

PfResult pfHmLpcWriteByte(std::uint8_t chip, std::uint8_t reg, std::uint8_t value)
{
    std::uint8_t buffer[3] = {chip, reg, value};
    DWORD returned = 0;
    if (!DeviceIoControl(s_hm.device, kIoctlLpcWrite, buffer, 3, nullptr, 0, &returned, nullptr)) {
        HM_DEBUG(1, "DeviceIoControl Error(%ld).\n", long(GetLastError()));
        return PF_HM_ERR_DEVICE;
    }
    return PF_OK;
}

// A write of the bank-select register is read back.
PfResult pfHmWriteByte(std::uint8_t chip, std::uint8_t reg, std::uint8_t value)
{
    const PfResult w = pfHmLpcWriteByte(chip, reg, value);
    if (w != PF_OK || reg != kBankSelect)
        return w;
    std::uint8_t back = 0;
    const PfResult r = pfHmLpcReadByte(chip, reg, &back);
    if (r != PF_OK)
        return r;
    if (back != value)
        HM_DEBUG(1, "VerifyError Reg=0x%x WriteData=0x%x ReadData=0x%x", reg, value, back);
    return PF_OK;
}

// Bank changes stop the measurement while the bank bits move.
PfResult pfHmChangeBank(std::uint8_t chip, std::int32_t bank)
{
    std::uint8_t config = 0, select = 0, config2 = 0;
    PfResult r = pfHmLpcReadByte(chip, kConfig, &config);
    if (r == PF_OK)
        r = pfHmWriteByte(chip, kConfig, std::uint8_t(config & ~1u));
    if (r == PF_OK)
        r = pfHmLpcReadByte(chip, kBankSelect, &select);
    if (r == PF_OK)
        r = pfHmWriteByte(chip, kBankSelect, std::uint8_t((select & ~7u) | (std::uint32_t(bank) & 7u)));
    if (r == PF_OK)
        r = pfHmLpcReadByte(chip, kConfig, &config2);
    if (r == PF_OK)
        r = pfHmWriteByte(chip, kConfig, std::uint8_t((config2 & ~1u) | (config & 1u)));
    if (r != PF_OK) {
        HM_DEBUG(1, "pfHmModifyByteWithBankNum Error.\n");
        return r;
    }
    s_hm.currentBank = bank;
    return PF_OK;
}

PfResult readBanked(std::uint8_t chip, std::int32_t bank, std::uint8_t reg, std::uint8_t* value)
{
    if (reg != kConfig && reg != kBankSelect && bank != s_hm.currentBank) {
        const PfResult r = pfHmChangeBank(chip, bank);
        if (r != PF_OK)
            return r;
    }
    const PfResult r = pfHmLpcReadByte(chip, reg, value);
    if (r != PF_OK)
        HM_DEBUG(1, "pfHmReadByteWithBankNum Error.\n");
    return r;
}

PfResult pfHmGetLPCChipId(std::uint8_t index)
{
    std::uint8_t id[2];
    for (int i = 0; i < 2; ++i) {
        std::uint8_t buffer[4] = {index, 0x0B, std::uint8_t(0x20 + i), 0};
        DWORD returned = 0;
        if (!DeviceIoControl(s_hm.device, kIoctlConfigRead, buffer, 4, buffer, 4, &returned, nullptr))
            return PF_HM_ERR_DEVICE;
        id[i] = buffer[3];
    }
    const std::uint16_t identifier = std::uint16_t(id[0] << 8 | id[1]);
    std::uint32_t type = 0;
    if ((identifier & 0xFFF0) == 0xA020)
        type = 2;
    else if ((identifier & 0xFFF0) == 0xA230)
        type = 1;
    else
        return PF_HM_ERR_DEVICE;
    std::uint8_t address = 0;
    if (pfHmLpcReadByte(index, kAddress, &address) != PF_OK)
        return PF_HM_ERR_DEVICE;
    if (address < 0x10 || address >= 0x70) {
        HM_DEBUG(1, "I2C Address has wrong value(0x%02x).\n", address);
        return PF_HM_ERR_DEVICE;
    }
    s_hm.chips[index] = {true, index, address, type};
    return PF_OK;
}

PfResult pfHmProbeSuperIoDevice()
{
    s_hm.device = CreateFileW(u"\\\\.\\vzsuperio", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (s_hm.device == INVALID_HANDLE_VALUE) {
        HM_DEBUG(1, "CreateFileW for Super I/O Error(%ld).\n", long(GetLastError()));
        return PF_HM_ERR_DEVICE;
    }
    std::uint32_t version = 0;
    DWORD returned = 0;
    if (!DeviceIoControl(s_hm.device, kIoctlVersion, nullptr, 0, &version, 4, &returned, nullptr))
        return PF_HM_ERR_DEVICE;
    if ((version & 0xFFFFu) != 1) {
        HM_DEBUG(1,
                 "Super I/O Driver Protocol Mismatched. Detected Driver Version : 0x%08lx. Please Update Super I/O "
                 "Driver or User Program.\n",
                 static_cast<unsigned long>(version));
        return PF_HM_ERR_VERSION;
    }
    const PfResult first = pfHmGetLPCChipId(0);
    const PfResult second = pfHmGetLPCChipId(1);
    if (first != PF_OK && second != PF_OK) {
        pf::closeHandle(&s_hm.device, INVALID_HANDLE_VALUE);
        return first;
    }
    return PF_OK;
}

std::uint32_t supportedKind()
{
    const HmChip& a = s_hm.chips[0];
    const HmChip& b = s_hm.chips[1];
    if (a.present && !b.present && a.type == 1)
        return 1;
    if (a.present && b.present && a.type == 2 && b.type == 2)
        return 2;
    return 0;
}

bool lessThanSecond(const PfTimeval& since, const PfTimeval& now) { return pfiTimerElapsedSec(&since, &now) < 1; }

PfResult pfHmReadFanInternal(std::uint32_t* fan1, std::uint32_t* fan2)
{
    PfTimeval now;
    pfiTimerGet(&now);
    if (!s_hm.haveFans || !lessThanSecond(s_hm.fanTime, now)) {
        if (pf::waitMutex(s_hm.mutex, kMutexWait, s_hm.debugLevel, "pfHmReadFanInternal") != pf::MutexWait::Acquired)
            return PF_BUSY;
        std::uint8_t c1 = 0, c2 = 0, d = 0, d3 = 0;
        PfResult r = readBanked(0, 0, kFan1, &c1);
        if (r == PF_OK)
            r = readBanked(0, 0, kFan2, &c2);
        if (r == PF_OK)
            r = readBanked(0, 0, kDivisor, &d);
        if (r == PF_OK)
            r = readBanked(0, 0, kDivisor3, &d3);
        ReleaseMutex(s_hm.mutex);
        if (r != PF_OK)
            return r;
        const std::uint8_t counts[2] = {c1, c2};
        for (int f = 0; f < 2; ++f) {
            const std::uint32_t low = (d >> (f == 0 ? 4 : 6)) & 3u;
            const std::uint32_t third = (d3 >> (f == 0 ? 5 : 6)) & 1u;
            const std::uint32_t exponent = (low | third << 2) & 7u;
            s_hm.fanRpm[f] = counts[f] == 0 || counts[f] == 255 ? 0 : 1350000u / (counts[f] * (1u << exponent));
        }
        s_hm.fanTime = now;
        s_hm.haveFans = true;
    }
    *fan1 = s_hm.fanRpm[0];
    *fan2 = s_hm.fanRpm[1];
    return PF_OK;
}

PfResult pfHmReadTemperatureInternal(std::int32_t* temperature1, std::int32_t* cpu)
{
    PfTimeval now;
    pfiTimerGet(&now);
    if (!s_hm.haveTemps || !lessThanSecond(s_hm.tempTime, now)) {
        if (pf::waitMutex(s_hm.mutex, kMutexWait, s_hm.debugLevel, "pfHmReadTemperatureInternal") !=
            pf::MutexWait::Acquired)
            return PF_BUSY;
        std::uint8_t t1 = 0, whole = 0, half = 0;
        PfResult r = readBanked(0, 0, kTemp1, &t1);
        if (r == PF_OK)
            r = readBanked(0, 1, kCpuTemp, &whole);
        if (r == PF_OK)
            r = readBanked(0, 1, kCpuTempHalf, &half);
        ReleaseMutex(s_hm.mutex);
        if (r != PF_OK)
            return r;
        s_hm.cachedTemp1 = std::int8_t(t1);
        const std::int16_t raw = std::int16_t(std::uint16_t(whole << 8 | (half & 0x80)));
        s_hm.cachedCpu = raw / 256; // truncated toward zero: -0.5 °C reads 0
        s_hm.tempTime = now;
        s_hm.haveTemps = true;
    }
    *temperature1 = s_hm.cachedTemp1;
    *cpu = s_hm.cachedCpu;
    return PF_OK;
}

void put32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

std::int32_t get32(const std::uint8_t* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

PfResult closeAll(PfResult result)
{
    pf::closeHandle(&s_hm.device, INVALID_HANDLE_VALUE);
    pf::closeHandle(&s_hm.mutex, nullptr);
    return result;
}

PfResult writeRecordCopy()
{
    const PfBackupRecord* pair = pfSysGetBackupRecord(kCautionRecord);
    if (pair == nullptr)
        return PF_HM_ERR_DEVICE;
    std::uint8_t image[512] = {};
    put32(image + 8, s_hm.caution ? 1u : 0u);
    put32(image + 12, std::uint32_t(s_hm.highestTemperature));
    const PfResult r = pfBackupRecordWrite(&pair[s_hm.recordCopy], image);
    if (r == PF_BACKUP_ERR_NOT_INIT)
        return PF_HM_ERR_BACKUP;
    return r == PF_OK ? PF_OK : PF_HM_ERR_DEVICE;
}

} // namespace

extern "C" {

PfResult pfHmInit(void)
{
    if (s_hm.initialised)
        return PF_ERR_ALREADY_INIT;
    s_hm.kind = 0;
    s_hm.chips[0] = s_hm.chips[1] = HmChip{};
    s_hm.temperature1 = s_hm.cpuTemperature = 0;
    s_hm.haveFans = s_hm.haveTemps = false;

    s_hm.mutex = CreateMutexA(nullptr, FALSE, "PF_HM_MUTEX");
    if (s_hm.mutex == nullptr) {
        HM_DEBUG(1, "CreateMutex Error(%ld).\n", long(GetLastError()));
        return PF_HM_ERR_DEVICE;
    }
    if (pf::waitMutex(s_hm.mutex, kMutexWait, s_hm.debugLevel, "pfHmInit") != pf::MutexWait::Acquired)
        return closeAll(PF_BUSY); // the mutex just created is closed again, or every retry would leak one
    auto fail = [](PfResult r) {
        ReleaseMutex(s_hm.mutex);
        return closeAll(r);
    };
    if (pfHmProbeSuperIoDevice() != PF_OK) {
        HM_DEBUG(1, "Hardware Monitor Device is not found.\n");
        return fail(PF_HM_ERR_DEVICE);
    }
    s_hm.kind = supportedKind();
    if (s_hm.kind == 0)
        return fail(PF_HM_ERR_DEVICE);
    for (const HmChip& chip : s_hm.chips) {
        if (!chip.present)
            continue;
        std::uint8_t beep = 0;
        if (pfHmLpcReadByte(chip.index, kBeep, &beep) != PF_OK) {
            HM_DEBUG(1, "Error BeepControlRegister Setting!!!\n");
            return fail(PF_HM_ERR_DEVICE);
        }
        if (beep & 0x20) {
            beep = std::uint8_t(beep & ~0x20u);
            if (pfHmLpcWriteByte(chip.index, kBeep, beep) != PF_OK) {
                HM_DEBUG(1, "Error BeepControlRegister Setting!!!\n");
                return fail(PF_HM_ERR_DEVICE);
            }
            HM_DEBUG(3, "%02X\n", beep);
        }
    }
    const PfBackupRecord* pair = pfSysGetBackupRecord(kCautionRecord);
    std::uint8_t a[512];
    std::uint8_t b[512];
    const PfResult ra = pfBackupRecordRead(&pair[0], a);
    const PfResult rb = pfBackupRecordRead(&pair[1], b);
    if (ra == PF_BACKUP_ERR_NOT_INIT || ra == PF_ERR_NOT_INIT || rb == PF_BACKUP_ERR_NOT_INIT || rb == PF_ERR_NOT_INIT)
        return fail(PF_HM_ERR_BACKUP);
    const std::uint8_t* taken = nullptr;
    if (ra == PF_OK && rb == PF_OK)
        taken = get32(b + 12) > get32(a + 12) ? b : a;
    else if (ra == PF_OK)
        taken = a;
    else if (rb == PF_OK)
        taken = b;
    else if (ra != PF_BACKUP_ERR_CRC)
        return fail(PF_HM_ERR_DEVICE);
    s_hm.highestTemperature = taken != nullptr ? get32(taken + 12) : 0;
    s_hm.caution = taken != nullptr && get32(taken + 8) != 0;

    s_hm.cautionLevel = kCautionLevel;
    s_hm.warningLevel = kWarningLevel;
    s_hm.enabled = true;
    s_hm.flagMax = s_hm.flagWarn = s_hm.flagCaution = false;
    s_hm.recordCopy = 0;
    s_hm.phase = 0;
    s_hm.lastUpdate = PfTimeval{};
    s_hm.lastResult = 0;
    s_hm.lastReturned = 0;
    ReleaseMutex(s_hm.mutex);
    s_hm.currentBank = -1;

    s_hm.initialised = true;
    pfiTimerGet(&s_hm.lastTemperatureTime);
    const PfResult t = pfHmReadTemperatureInternal(&s_hm.temperature1, &s_hm.cpuTemperature);
    if (t != PF_OK) {
        s_hm.initialised = false;
        return closeAll(t);
    }
    s_hm.flagMax = s_hm.highestTemperature < s_hm.cpuTemperature;
    s_hm.flagWarn = s_hm.warningLevel < s_hm.cpuTemperature;
    s_hm.flagCaution = s_hm.cautionLevel < s_hm.cpuTemperature;
    return PF_OK;
}

PfResult pfHmExit(void)
{
    if (!s_hm.initialised) {
        HM_DEBUG(1, "No Init Error.\n");
        return PF_ERR_NOT_INIT;
    }
    closeAll(PF_OK);
    s_hm.initialised = false;
    s_hm.kind = 0;
    s_hm.chips[0].present = s_hm.chips[1].present = false;
    return PF_OK;
}

PfResult pfHmSetEnable(void)
{
    if (!s_hm.initialised)
        return PF_ERR_NOT_INIT;
    s_hm.enabled = true;
    return PF_OK;
}

PfResult pfHmGetCautionFlag(std::uint32_t* out)
{
    if (!s_hm.initialised)
        return PF_ERR_NOT_INIT;
    if (out == nullptr)
        return PF_ERR_PARAM;
    *out = s_hm.caution ? 1 : 0;
    return PF_OK;
}

PfResult pfHmResetCautionFlag(void)
{
    const PfBackupRecord* pair = pfSysGetBackupRecord(kCautionRecord);
    if (pair == nullptr)
        return PF_HM_ERR_DEVICE;
    if (!s_hm.initialised)
        return PF_ERR_NOT_INIT;
    std::uint8_t image[512];
    pfSysGetDefaultRecord(kCautionRecord, image);
    put32(image + 8, 0);
    put32(image + 12, std::uint32_t(s_hm.highestTemperature));
    s_hm.caution = false;
    const PfResult r = pfBackupRecordWriteDup(pair, image);
    if (r == PF_BACKUP_ERR_NOT_INIT)
        return PF_HM_ERR_BACKUP;
    return r == PF_OK ? PF_OK : PF_HM_ERR_DEVICE;
}

PfResult pfHmUpdate(std::uint32_t force)
{
    if (!s_hm.initialised) {
        HM_DEBUG(1, "No Init Error.\n");
        return PF_ERR_NOT_INIT;
    }
    if (!s_hm.enabled)
        return PF_OK;
    PfTimeval now;
    pfiTimerGet(&now);
    if (pfiTimerElapsedSec(&s_hm.lastUpdate, &now) < 60)
        return s_hm.lastReturned == PF_HM_WARNING || s_hm.lastReturned == PF_HM_CAUTION ? s_hm.lastReturned : PF_OK;

    int steps = 1;
    if (force) {
        steps = 2;
        s_hm.phase = 0;
    }
    bool didFan = false;
    for (int step = 0; step < steps; ++step) {
        if (s_hm.phase == 0) {
            if (lessThanSecond(s_hm.lastTemperatureTime, now))
                return PF_OK;
            s_hm.phase = 1;
            std::int32_t t1 = 0, cpu = 0;
            const PfResult r = pfHmReadTemperatureInternal(&t1, &cpu);
            if (r != PF_OK) {
                s_hm.lastReturned = r;
                return r;
            }
            if (cpu >= kTooHot) {
                if (force) {
                    s_hm.lastReturned = PF_HM_TOO_HOT;
                    return PF_HM_TOO_HOT;
                }
                break;
            }
            s_hm.lastResult = 0;
            if (cpu >= s_hm.warningLevel) {
                if (s_hm.flagWarn)
                    s_hm.lastResult = PF_HM_WARNING;
                else
                    s_hm.flagWarn = true;
            } else {
                s_hm.flagWarn = false;
            }
            if (cpu >= s_hm.cautionLevel) {
                if (s_hm.flagCaution)
                    s_hm.lastResult = PF_HM_CAUTION;
                else
                    s_hm.flagCaution = true;
            } else {
                s_hm.flagCaution = false;
            }
            if (!s_hm.caution && (s_hm.lastResult == PF_HM_WARNING || s_hm.lastResult == PF_HM_CAUTION)) {
                s_hm.caution = true;
                s_hm.phase = 2;
                if (cpu >= s_hm.cautionLevel)
                    ++steps;
            }
            if (s_hm.highestTemperature < cpu) {
                if (s_hm.flagMax) {
                    s_hm.highestTemperature = cpu;
                    s_hm.phase = 2;
                    if (cpu > s_hm.cautionLevel)
                        ++steps;
                } else {
                    s_hm.flagMax = true;
                }
            } else {
                s_hm.flagMax = false;
            }
            s_hm.temperature1 = t1;
            s_hm.cpuTemperature = cpu;
            s_hm.lastTemperatureTime = now;
            if (force && s_hm.phase == 2)
                steps = 4;
        } else if (s_hm.phase == 2) {
            const PfResult r = writeRecordCopy();
            if (r != PF_OK) {
                s_hm.lastReturned = r;
                return r;
            }
            s_hm.recordCopy = (s_hm.recordCopy + 1) % 2;
            if (s_hm.recordCopy == 0)
                s_hm.phase = 1;
        } else if (s_hm.phase == 1) {
            std::uint32_t f1 = 0, f2 = 0;
            const PfResult r = pfHmReadFanInternal(&f1, &f2);
            if (r != PF_OK) {
                s_hm.lastReturned = r;
                return r;
            }
            s_hm.phase = 0;
            didFan = true;
        } else {
            return PF_HM_ERR_DEVICE;
        }
    }
    if (didFan)
        s_hm.lastUpdate = now;
    s_hm.lastReturned = s_hm.lastResult;
    return s_hm.lastResult;
}

PfResult pfHmGetReadings(std::int32_t* cpuTemperature, std::int32_t* temperature1, std::uint32_t fanRpm[2])
{
    if (!s_hm.initialised)
        return PF_ERR_NOT_INIT;
    if (cpuTemperature != nullptr)
        *cpuTemperature = s_hm.cpuTemperature;
    if (temperature1 != nullptr)
        *temperature1 = s_hm.temperature1;
    if (fanRpm != nullptr) {
        fanRpm[0] = s_hm.fanRpm[0];
        fanRpm[1] = s_hm.fanRpm[1];
    }
    return PF_OK;
}

} // extern "C"
