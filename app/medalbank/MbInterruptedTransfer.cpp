// Report of an interrupted medal-bank transfer from the pending record of the system meter block.
#include "medalbank/MbInterruptedTransfer.h"

#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "framework/ErrorManager.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace app {

// A record's kind, 0 or 1, is added to kErrorDeposit, so the two numbers must stay consecutive.
constexpr uint32_t kErrorDeposit = 36, kErrorPay = 37;

InterruptedTransfer takeInterruptedTransfer(BackupSysMeter& sys)
{
    InterruptedTransfer out;
    MedalBankRecord pending = sys.pendingMedalBankRecord();
    if (pending.time == 0)
        return out;
    out.error = pending.kind != 0 ? kErrorPay : kErrorDeposit;
    // A record written before access codes were kept out of backup must not carry one into the history.
    std::memset(pending.accessCode, 0, sizeof pending.accessCode);
    // The wiped copy is stored first, because the move is given no record and works on the stored
    // one. Clearing comes last, so that the same transfer is not reported again at the next start.
    sys.setPendingMedalBankRecord(pending);
    sys.movePendingToHistory();
    sys.clearPendingMedalBankRecord();
    return out;
}

void formatInterruptedTransferTexts(BackupSysMeter& sys, uint32_t& error, std::string& text1, std::string& text2)
{
    const MedalBankRecord r = sys.medalBankHistory(0);
    int64_t time = static_cast<int64_t>(r.time);
    // An all-ones time becomes 0, so the text shows the start of the epoch in local time. A value
    // that localtime_r() cannot convert ends up the same way.
    if (r.time == 0xFFFFFFFFFFFFFFFFull)
        time = 0;
    const time_t t = static_cast<time_t>(time);
    tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        const time_t zero = 0;
        localtime_r(&zero, &local);
    }
    // A kind above 1 counts as 0, which keeps the error at 36 or 37 and makes the text say
    // deposit.
    const uint32_t kind = r.kind <= 1 ? r.kind : 0;
    error = kErrorDeposit + kind;
    char line[256];
    std::snprintf(line, sizeof line, "アクセス日時:%4d/%02d/%02d %02d:%02d:%02d メダルバンクID:%8ld\n",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<long>(r.medalBankId));
    text1 = line;
    std::snprintf(line, sizeof line, "利用種別:%s 要求枚数:%8ld 要求前総預かり枚数:%8ld 要求前メダル数:%8ld",
                  kind == 0 ? "預け入れ" : "払い出し", static_cast<long>(r.values[0]),
                  static_cast<long>(r.values[1]), static_cast<long>(r.values[2]));
    text2 = line;
}

void reportInterruptedTransfer(const MbGameContext& context)
{
    if (!context.backup)
        return;
    BackupSysMeter& sys = *context.backup->sysMeter();
    // The record moves into the history even when there is no error manager to report it.
    const InterruptedTransfer t = takeInterruptedTransfer(sys);
    if (!context.errors)
        return;
    if (t.error != 0)
        context.errors->raise(t.error);
    // An error still active from before gets its texts again even if nothing was pending now; they
    // come from the newest history record.
    if (!context.errors->isActive(kErrorDeposit) && !context.errors->isActive(kErrorPay))
        return;
    uint32_t error = 0;
    std::string text1, text2;
    formatInterruptedTransferTexts(sys, error, text1, text2);
    context.errors->setText(1, error, text1);
    context.errors->setText(2, error, text2);
}

}  // namespace app
