// The game's medal-bank records and their effects on credit, meters, card, text log and pending record.
#include "medalbank/MbBufferBackupCallback.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/FileAccess.h"
#include "cabinet/PlumaManager.h"
#include "cabinet/TitleBackupBlocks.h"

#include <cstdio>
#include <cstring>

namespace app {

using mbAppliBase::BackupBase;

MbBufferBackupCallback::MbBufferBackupCallback(uint8_t* buffer, BackupBase* callback, const MbGameContext& context)
    : records_(buffer, buffer + mbAppliBase::MedalBankInOut::Size, callback), context_(context)
{
}

MbBufferBackupCallback::~MbBufferBackupCallback() = default;

void MbBufferBackupCallback::addIn(int32_t medals, uint32_t value)
{
    records_.addIn(medals, value);
    if (!titleMeter_ || !context_.backup)
        return;
    context_.backup->common()->addMedals(static_cast<uint32_t>(medals));
    addMeter64(titleMeter_ + meter_offset::MedalBankIn, static_cast<uint32_t>(medals));
    addMeter32(titleMeter_ + meter_offset::MedalBankInTimes, 1);
    if (context_.cardReader)
        context_.cardReader->storeCard();
}

void MbBufferBackupCallback::addOut(int32_t medals, uint32_t value)
{
    records_.addOut(medals, value);
    if (!titleMeter_ || !context_.backup)
        return;
    BackupCommon* common = context_.backup->common();
    common->subtractMedals(static_cast<uint32_t>(medals));
    addMeter64(titleMeter_ + meter_offset::MedalBankOut, static_cast<uint32_t>(medals));
    addMeter32(titleMeter_ + meter_offset::MedalBankOutTimes, 1);
    if (common->isMedalBankInUse() && common->getCreditMedals() < 1 && context_.cardReader)
        context_.cardReader->clearStoredCard();
}

void MbBufferBackupCallback::accessCodeBytes(const char* text, uint8_t out[16])
{
    std::memset(out, 0, 16);
    if (!text)
        return;
    for (int i = 0; i < 32; ++i) {
        const char c = text[i];
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return;
        out[i / 2] = static_cast<uint8_t>(out[i / 2] | (i % 2 == 0 ? v << 4 : v));
    }
}

void MbBufferBackupCallback::maskAccessCode(const uint8_t bytes[10], char* out, size_t size)
{
    bool present = false;
    for (int i = 0; i < 10; ++i)
        present = present || bytes[i] != 0;
    // Same width as the bytes would take, so the line keeps its layout.
    std::snprintf(out, size, "%s", present ? "xxxx-xxxx-xxxx-xxxx-xxxx" : "0000-0000-0000-0000-0000");
}

void MbBufferBackupCallback::formatLogLines(int32_t type, int64_t time, uint32_t mbId, uint32_t opeUsrId,
                                            uint32_t code, const int32_t values[6], const uint8_t accessCode[16],
                                            char* line1, size_t size1, char* line2, size_t size2)
{
    const time_t t = static_cast<time_t>(time);
    tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        const time_t zero = 0;
        localtime_r(&zero, &local);
    }
    const bool deposit = type == BackupBase::LogTransaction && code == 7;
    const bool pay = type == BackupBase::LogTransaction && code == 9;
    const char* label = deposit ? "<deposit>" : pay ? "<pay>" : type == BackupBase::LogError ? "<error>" : "";
    std::snprintf(line1, size1, "%4d/%02d/%02d, %02d:%02d:%02d,%s,%d,%d,%d\n", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, label,
                  static_cast<int>(opeUsrId), deposit ? values[0] : 0, pay ? values[0] : 0);
    char masked[32];
    maskAccessCode(accessCode, masked, sizeof masked);
    std::snprintf(line2, size2, "type=%2d,time=%llu,mbid=%d,uid=%d,mode=%d,(%d,%d,%d,%d,%d,%d),ac:%s\n", type,
                  static_cast<unsigned long long>(time), static_cast<int>(mbId), static_cast<int>(opeUsrId),
                  static_cast<int>(code), values[0], values[1], values[2], values[3], values[4], values[5], masked);
}

void appendMedalBankText(FileAccess& files, const char* line)
{
    appendToDatedFile(files, "log_medalbank\\", nullptr, line, std::strlen(line));
}

void MbBufferBackupCallback::addLog(int32_t type, int64_t time, uint32_t mbId, uint32_t opeUsrId, uint32_t code,
                                    int32_t p16, int32_t p20, int32_t p24, int32_t p28, int32_t p32, int32_t p36,
                                    const char* accessCode)
{
    records_.addLog(type, time, mbId, opeUsrId, code, p16, p20, p24, p28, p32, p36, accessCode);
    uint8_t bytes[16];
    accessCodeBytes(accessCode, bytes);
    const int32_t values[6] = {p16, p20, p24, p28, p32, p36};
    if (context_.logFiles) {
        char line1[128], line2[256];
        formatLogLines(type, time, mbId, opeUsrId, code, values, bytes, line1, sizeof line1, line2, sizeof line2);
        appendMedalBankText(*context_.logFiles, line1);
        appendMedalBankText(*context_.logFiles, line2);
    }
    const bool transfer = type == BackupBase::LogTransaction && (code == 7 || code == 9);
    if (transfer && context_.backup) {
        // Survives a power failure between the request and its answer; reported at the next start.
        // The report needs the time, kind, amounts and bank id only: the card's access code stays out
        // of battery-backed memory (its 16 bytes in the record are kept zero, the layout unchanged).
        MedalBankRecord pending;
        pending.time = static_cast<uint64_t>(time);
        pending.kind = code == 7 ? 0 : 1;
        pending.values[0] = static_cast<uint32_t>(p16);
        pending.values[1] = static_cast<uint32_t>(p20);
        pending.values[2] = static_cast<uint32_t>(p24);
        pending.medalBankId = mbId;
        context_.backup->sysMeter()->setPendingMedalBankRecord(pending);
    }
}

void MbBufferBackupCallback::clearLog(int32_t type, int32_t index)
{
    records_.clearLog(type, index);
    if (type == BackupBase::LogTransaction && context_.backup)
        context_.backup->sysMeter()->clearPendingMedalBankRecord();
}

}  // namespace app
