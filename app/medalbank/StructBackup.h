// Medal-bank totals and the three circular logs over a buffer given by the owner.
#pragma once

#include "medalbank/BackupBase.h"

#include <cstdint>

namespace mbAppliBase {

// MedalBankInOut: 40 bytes at the start of the owner's buffer (little-endian u32 fields).
struct MedalBankInOut {
    // Fixes the byte layout of the record buffer and declares the class that works on it. The two
    // layout structs hold just offsets and sizes, which StructBackup adds to raw pointers that it
    // keeps without copying the data, so the buffers must outlive it. Totals and logs are separate
    // pointers, and either can be missing without disabling the other.
    static constexpr uint32_t Size = 40;
    // The fields end at byte 32; the remaining 8 of the 40 bytes are not touched by StructBackup.
    static constexpr uint32_t InTotal = 0, OutTotal = 4, InValue = 8, OutValue = 12, InCount = 16, OutCount = 20,
                              ErrorCount = 24, RequestAmount = 28;
};

// MedalBankLog: 72 bytes each, 32 of them after the totals.
struct MedalBankLog {
    static constexpr uint32_t Size = 72;
    // Values holds six u32 from 16 to 39, and the 32 bytes of AccessCode fill the entry up to 72.
    static constexpr uint32_t Time = 0, MbId = 4, OpeUsrId = 8, Code = 12, Values = 16, AccessCode = 40;
    static constexpr uint32_t Entries = 32;
};

// 40 + 32 * 72 = 2344; the assert stops the build if a layout change alters this size.
constexpr uint32_t kRecordsBufferSize = MedalBankInOut::Size + MedalBankLog::Entries * MedalBankLog::Size;
static_assert(kRecordsBufferSize == 2344);

class StructBackup : public BackupBase {
public:
    // totals and logs may be null; callback may be null.
    StructBackup(uint8_t* totals, uint8_t* logs, BackupBase* callback);

    bool notifyUpdate(int32_t what) override;
    void onIn(int32_t medals) override;
    void onOut(int32_t medals) override;
    void addIn(int32_t medals, uint32_t value) override;
    uint32_t getInTotal() override;
    void addOut(int32_t medals, uint32_t value) override;
    uint32_t getOutTotal() override;
    uint32_t getInCount() override;
    uint32_t getOutCount() override;
    uint32_t getErrorCount() override;
    void addLog(int32_t type, int64_t time, uint32_t mbId, uint32_t opeUsrId, uint32_t code, int32_t p16,
                int32_t p20, int32_t p24, int32_t p28, int32_t p32, int32_t p36, const char* accessCode) override;
    void clearLog(int32_t type, int32_t index) override;
    bool getLog(int32_t type, int32_t index, int64_t* time, uint32_t* mbId, uint32_t* opeUsrId, uint32_t* code,
                int32_t* values) override;
    const char* getText() override { return nullptr; }
    int32_t getLogHead(int32_t type) override;
    void setLogHead(int32_t type, int32_t index) override;
    void stepLogHeadBack(int32_t type) override;
    // Must equal the size that ringOf gives for LogError.
    int32_t getErrorLogSize() override { return 12; }
    int32_t getRequestAmount() override;
    void setRequestAmount(int32_t amount) override;
    int32_t countTransactions() override;
    bool getTransaction(int32_t n, int64_t* time, bool* isOut, int32_t* cardValue, int32_t* num,
                        int32_t* medalsBefore, int32_t* totalBefore, char* accessCode) override;

    virtual void restoreLogHeads();
    virtual bool setTextBuffer(char* buffer, uint32_t size);
    // first and end are indexes over all 32 entries, with end excluded, unlike the index of
    // getLog, which counts within one ring.
    virtual int32_t findLogByTime(int32_t first, int32_t end, bool newest);

private:
    struct Ring {
        int32_t base, size;
    };
    static Ring ringOf(int32_t type);
    int32_t& headOf(int32_t type);
    // Takes an index over all 32 entries and does not test m_logs, so callers check it for null
    // first.
    uint8_t* entry(int32_t index) { return m_logs + index * MedalBankLog::Size; }
    uint32_t total(uint32_t at) const;
    void setTotal(uint32_t at, uint32_t value);
    void checkInterruptedRequest();

    uint8_t* m_totals;
    uint8_t* m_logs;
    BackupBase* m_callback;
    // Heads count from the base of their own ring and name the slot that is written next.
    int32_t m_errorHead = 0, m_otherHead = 0, m_transactionHead = 0;
    char* m_text = nullptr;
    uint32_t m_textSize = 0;
};

}  // namespace mbAppliBase
