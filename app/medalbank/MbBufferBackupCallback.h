// The game's medal-bank records: totals and logs, plus credit, title meters, text logs and pending record.
#pragma once

#include "medalbank/MbGameContext.h"
#include "medalbank/StructBackup.h"

#include <cstdint>
#include <ctime>

namespace app {

class MbBufferBackupCallback : public mbAppliBase::BackupBase {
public:
    // buffer: 2344 bytes (totals, then 32 log entries).
    MbBufferBackupCallback(uint8_t* buffer, mbAppliBase::BackupBase* callback, const MbGameContext& context);
    ~MbBufferBackupCallback() override;

    // The selected title's meter record (MEDAL BANK IN/OUT and their TIMES); null: no game effects.
    void setTitleMeter(uint8_t* record) { titleMeter_ = record; }

    bool notifyUpdate(int32_t what) override { return records_.notifyUpdate(what); }
    void onIn(int32_t medals) override { records_.onIn(medals); }
    void onOut(int32_t medals) override { records_.onOut(medals); }
    void addIn(int32_t medals, uint32_t value) override;
    uint32_t getInTotal() override { return records_.getInTotal(); }
    void addOut(int32_t medals, uint32_t value) override;
    uint32_t getOutTotal() override { return records_.getOutTotal(); }
    uint32_t getInCount() override { return records_.getInCount(); }
    uint32_t getOutCount() override { return records_.getOutCount(); }
    uint32_t getErrorCount() override { return records_.getErrorCount(); }
    void addLog(int32_t type, int64_t time, uint32_t mbId, uint32_t opeUsrId, uint32_t code, int32_t p16,
                int32_t p20, int32_t p24, int32_t p28, int32_t p32, int32_t p36, const char* accessCode) override;
    void clearLog(int32_t type, int32_t index) override;
    bool getLog(int32_t type, int32_t index, int64_t* time, uint32_t* mbId, uint32_t* opeUsrId, uint32_t* code,
                int32_t* values) override
    {
        return records_.getLog(type, index, time, mbId, opeUsrId, code, values);
    }
    void appendText(const char* text) override { records_.appendText(text); }
    const char* getText() override { return records_.getText(); }
    int32_t getLogHead(int32_t type) override { return records_.getLogHead(type); }
    void setLogHead(int32_t type, int32_t index) override { records_.setLogHead(type, index); }
    void stepLogHeadBack(int32_t type) override { records_.stepLogHeadBack(type); }
    int32_t getErrorLogSize() override { return records_.getErrorLogSize(); }
    int32_t getRequestAmount() override { return records_.getRequestAmount(); }
    void setRequestAmount(int32_t amount) override { records_.setRequestAmount(amount); }
    int32_t countTransactions() override { return records_.countTransactions(); }
    bool getTransaction(int32_t n, int64_t* time, bool* isOut, int32_t* cardValue, int32_t* num,
                        int32_t* medalsBefore, int32_t* totalBefore, char* accessCode) override
    {
        return records_.getTransaction(n, time, isOut, cardValue, num, medalsBefore, totalBefore, accessCode);
    }
    virtual bool setTextBuffer(char* buffer, uint32_t size) { return records_.setTextBuffer(buffer, size); }

    mbAppliBase::StructBackup& records() { return records_; }

    // The two daily-log lines of an entry (access code masked), as written to the text log.
    static void formatLogLines(int32_t type, int64_t time, uint32_t mbId, uint32_t opeUsrId, uint32_t code,
                               const int32_t values[6], const uint8_t accessCode[16], char* line1, size_t size1,
                               char* line2, size_t size2);
    // Hex text to bytes: stops at the first character that is not 0-9 or A-F.
    static void accessCodeBytes(const char* text, uint8_t out[16]);
    // The access-code field of the text logs: its bytes never reach a log in the clear.
    static void maskAccessCode(const uint8_t bytes[10], char* out, size_t size);

private:
    mbAppliBase::StructBackup records_;
    MbGameContext context_;
    uint8_t* titleMeter_ = nullptr;
};

// Appends one line to today's "log_medalbank\%04d%02d%02d.txt".
void appendMedalBankText(FileAccess& files, const char* line);

}  // namespace app
