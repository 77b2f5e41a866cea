// Medal-bank totals and circular logs (transactions 0-15, errors 16-27, others 28-31).
#include "medalbank/StructBackup.h"

#include "com/Endian.h"

#include <cstring>

namespace mbAppliBase {

using mb::loadLe32;
using mb::storeLe32;

// Keeps running totals and three rings of log entries in buffers handed in by the owner, with
// numbers stored as little-endian u32. The ring heads are not stored: the constructor finds them
// again from the entry times, and then looks for an interrupted request, which needs those heads.
// Changes go straight into the buffers and are then reported through notifyUpdate, with the entry
// index for a log and a negative number for other data. Where a buffer is null, reading it gives
// zero or false and writing it is skipped.
StructBackup::StructBackup(uint8_t* totals, uint8_t* logs, BackupBase* callback)
    : m_totals(totals), m_logs(logs), m_callback(callback)
{
    // A virtual call in a constructor runs this class's own version, so a subclass's
    // restoreLogHeads or findLogByTime has no effect here.
    restoreLogHeads();
    checkInterruptedRequest();
}

StructBackup::Ring StructBackup::ringOf(int32_t type)
{
    if (type == LogError)
        return {16, 12};
    if (type == LogOther)
        return {28, 4};
    return {0, 16};
}

// Must sort the types exactly as ringOf does, because addLog adds the head found here to the base
// found there.
int32_t& StructBackup::headOf(int32_t type)
{
    if (type == LogError)
        return m_errorHead;
    if (type == LogOther)
        return m_otherHead;
    return m_transactionHead;
}

uint32_t StructBackup::total(uint32_t at) const { return m_totals ? loadLe32(m_totals + at) : 0; }

void StructBackup::setTotal(uint32_t at, uint32_t value)
{
    if (m_totals)
        storeLe32(m_totals + at, value);
}

// With no callback an update counts as accepted.
bool StructBackup::notifyUpdate(int32_t what) { return m_callback ? m_callback->notifyUpdate(what) : true; }

void StructBackup::onIn(int32_t medals)
{
    if (m_callback)
        m_callback->onIn(medals);
}

void StructBackup::onOut(int32_t medals)
{
    if (m_callback)
        m_callback->onOut(medals);
}

void StructBackup::addIn(int32_t medals, uint32_t value)
{
    setTotal(MedalBankInOut::InTotal, total(MedalBankInOut::InTotal) + static_cast<uint32_t>(medals));
    setTotal(MedalBankInOut::InValue, total(MedalBankInOut::InValue) + value);
    setTotal(MedalBankInOut::InCount, total(MedalBankInOut::InCount) + 1);
    // The totals are written first, so a callback that reads them sees the new values.
    onIn(medals);
    notifyUpdate(-2);
}

void StructBackup::addOut(int32_t medals, uint32_t value)
{
    setTotal(MedalBankInOut::OutTotal, total(MedalBankInOut::OutTotal) + static_cast<uint32_t>(medals));
    setTotal(MedalBankInOut::OutValue, total(MedalBankInOut::OutValue) + value);
    setTotal(MedalBankInOut::OutCount, total(MedalBankInOut::OutCount) + 1);
    onOut(medals);
    notifyUpdate(-1);
}

uint32_t StructBackup::getInTotal() { return total(MedalBankInOut::InTotal); }
uint32_t StructBackup::getOutTotal() { return total(MedalBankInOut::OutTotal); }
uint32_t StructBackup::getInCount() { return total(MedalBankInOut::InCount); }
uint32_t StructBackup::getOutCount() { return total(MedalBankInOut::OutCount); }
uint32_t StructBackup::getErrorCount() { return total(MedalBankInOut::ErrorCount); }

void StructBackup::addLog(int32_t type, int64_t time, uint32_t mbId, uint32_t opeUsrId, uint32_t code, int32_t p16,
                          int32_t p20, int32_t p24, int32_t p28, int32_t p32, int32_t p36, const char* accessCode)
{
    if (!m_logs)
        return;
    const Ring ring = ringOf(type);
    int32_t& head = headOf(type);
    // For LogError with head 11 this is 16 + 11 = 27, and the head below wraps to (11 + 1) % 12 =
    // 0.
    const int32_t index = ring.base + head;
    uint8_t* e = entry(index);
    storeLe32(e + MedalBankLog::Time, static_cast<uint32_t>(time));
    storeLe32(e + MedalBankLog::MbId, mbId);
    storeLe32(e + MedalBankLog::OpeUsrId, opeUsrId);
    storeLe32(e + MedalBankLog::Code, code);
    const int32_t values[6] = {p16, p20, p24, p28, p32, p36};
    for (int i = 0; i < 6; ++i)
        storeLe32(e + MedalBankLog::Values + 4 * i, static_cast<uint32_t>(values[i]));
    std::memset(e + MedalBankLog::AccessCode, 0, 32);
    // Copies 32 bytes whatever the text length, so the caller's array must be at least that long.
    if (accessCode)
        std::memcpy(e + MedalBankLog::AccessCode, accessCode, 32);
    head = (head + 1) % ring.size;
    // An error entry is reported twice: -3 for the raised count, then its index.
    if (type == LogError) {
        setTotal(MedalBankInOut::ErrorCount, total(MedalBankInOut::ErrorCount) + 1);
        notifyUpdate(-3);
    }
    notifyUpdate(index);
}

void StructBackup::clearLog(int32_t type, int32_t index)
{
    if (!m_logs)
        return;
    const int32_t at = ringOf(type).base + index;
    // The offset of AccessCode serves as the length: the 40 bytes before it are zeroed and the
    // access code stays. The zero time makes the entry count as empty.
    std::memset(entry(at), 0, MedalBankLog::AccessCode);
    notifyUpdate(at);
}

bool StructBackup::getLog(int32_t type, int32_t index, int64_t* time, uint32_t* mbId, uint32_t* opeUsrId,
                          uint32_t* code, int32_t* values)
{
    if (!m_logs)
        return false;
    const Ring ring = ringOf(type);
    // An index outside the ring, such as -1, selects the entry just before the head, which is the
    // last one written. Head 0 in the ring of 4 gives (0 + 4 - 1) % 4 = 3.
    if (index < 0 || index >= ring.size)
        index = (headOf(type) + ring.size - 1) % ring.size;
    const uint8_t* e = entry(ring.base + index);
    if (time)
        *time = static_cast<int32_t>(loadLe32(e + MedalBankLog::Time));
    if (mbId)
        *mbId = loadLe32(e + MedalBankLog::MbId);
    if (opeUsrId)
        *opeUsrId = loadLe32(e + MedalBankLog::OpeUsrId);
    if (code)
        *code = loadLe32(e + MedalBankLog::Code);
    if (values)
        for (int i = 0; i < 6; ++i)
            values[i] = static_cast<int32_t>(loadLe32(e + MedalBankLog::Values + 4 * i));
    return true;
}

int32_t StructBackup::getLogHead(int32_t type) { return headOf(type); }

void StructBackup::setLogHead(int32_t type, int32_t index)
{
    const int32_t size = ringOf(type).size;
    // The % operator keeps the sign of a negative index, hence the second step: -1 in a ring of 16
    // gives -1, then 15. stepLogHeadBack relies on this at head 0.
    headOf(type) = ((index % size) + size) % size;
}

void StructBackup::stepLogHeadBack(int32_t type) { setLogHead(type, headOf(type) - 1); }

int32_t StructBackup::getRequestAmount() { return static_cast<int32_t>(total(MedalBankInOut::RequestAmount)); }

void StructBackup::setRequestAmount(int32_t amount)
{
    setTotal(MedalBankInOut::RequestAmount, static_cast<uint32_t>(amount));
    notifyUpdate(-4);
}

int32_t StructBackup::countTransactions()
{
    if (!m_logs)
        return 0;
    int32_t n = 0;
    for (int32_t i = 0; i < 16; ++i)
        if (loadLe32(entry(i) + MedalBankLog::Time) != 0)
            ++n;
    return n;
}

bool StructBackup::getTransaction(int32_t n, int64_t* time, bool* isOut, int32_t* cardValue, int32_t* num,
                                  int32_t* medalsBefore, int32_t* totalBefore, char* accessCode)
{
    if (!m_logs)
        return false;
    // n counts back from the newest entry, with 0 being the newest itself. If that is at 3 and n
    // is 5, the result is -2, which wraps to 14 below.
    int32_t index = findLogByTime(0, 16, true) - n;
    if (index < -16)
        return false;
    index = (index + 16) % 16;
    const uint8_t* e = entry(index);
    auto value = [e](int i) { return static_cast<int32_t>(loadLe32(e + MedalBankLog::Values + 4 * i)); };
    if (time)
        *time = static_cast<int32_t>(loadLe32(e + MedalBankLog::Time));
    // Code 7 is reported as in, and any other code as out.
    if (isOut)
        *isOut = loadLe32(e + MedalBankLog::Code) != 7;
    // The values are not read in the order of the parameters: 0 to 3 here are p16, p20, p24 and
    // p28 of addLog.
    if (cardValue)
        *cardValue = value(3);
    if (num)
        *num = value(0);
    if (medalsBefore)
        *medalsBefore = value(2);
    if (totalBefore)
        *totalBefore = value(1);
    if (accessCode)
        std::memcpy(accessCode, e + MedalBankLog::AccessCode, 32);
    return true;
}

// The strict comparison keeps the first of several equal times. Without logs the answer is first,
// which turns into head 0 in restoreLogHeads.
int32_t StructBackup::findLogByTime(int32_t first, int32_t end, bool newest)
{
    int32_t best = first;
    if (!m_logs)
        return best;
    int64_t bestTime = static_cast<int32_t>(loadLe32(entry(first) + MedalBankLog::Time));
    for (int32_t i = first + 1; i < end; ++i) {
        const int64_t t = static_cast<int32_t>(loadLe32(entry(i) + MedalBankLog::Time));
        if (newest ? t > bestTime : t < bestTime) {
            best = i;
            bestTime = t;
        }
    }
    return best;
}

void StructBackup::restoreLogHeads()
{
    // The slot to write next is the one with the lowest time: the first empty one, whose time is
    // 0, or else the oldest. With positive times in 16 and 17 and zeros after them, the search
    // gives 18 and the head becomes 2.
    m_errorHead = findLogByTime(16, 28, false) - 16;
    m_otherHead = findLogByTime(28, 32, false) - 28;
    m_transactionHead = findLogByTime(0, 16, false);
}

bool StructBackup::setTextBuffer(char* buffer, uint32_t size)
{
    // A buffer that is too small is refused and the former one stays set.
    if (size < 256)
        return false;
    m_text = buffer;
    m_textSize = size;
    notifyUpdate(-5);
    return true;
}

// A request whose answer was never logged is found once in the error log after a restart.
void StructBackup::checkInterruptedRequest()
{
    int64_t time = 0;
    uint32_t mbId = 0, opeUsrId = 0, code = 0;
    int32_t values[6] = {};
    if (!getLog(LogOther, -1, &time, &mbId, &opeUsrId, &code, values))
        return;
    // Accepts the odd codes from 1 to 21 except 19. An empty ring gives code 0, which fails the
    // test, so a blank buffer adds no error.
    const bool sendCode = (code % 2 == 1 && code <= 21 && code != 19);
    if (!sendCode)
        return;
    int64_t eTime = 0;
    uint32_t eMbId = 0, eUsr = 0, eCode = 0;
    int32_t eValues[6] = {};
    getLog(LogError, -1, &eTime, &eMbId, &eUsr, &eCode, eValues);
    // The entry added below carries these same fields, so the next start finds them equal and adds
    // no second copy while it is still the newest error.
    if (eTime == time && eMbId == mbId && eUsr == opeUsrId && eCode == code &&
        std::memcmp(eValues, values, sizeof values) == 0)
        return;
    // This also raises ErrorCount and notifies the callback, which must therefore be ready for
    // calls before the constructor returns.
    addLog(LogError, time, mbId, opeUsrId, code, values[0], values[1], values[2], values[3], values[4], values[5],
           nullptr);
}

}  // namespace mbAppliBase
