// What the medal-bank connection and front end write to: totals, circular logs, request amount.
#pragma once

#include <cstdint>

namespace mbAppliBase {

class BackupBase {
public:
    enum LogType : int32_t { LogError = 0, LogOther = 1, LogTransaction = 2 };

    virtual ~BackupBase() = default;
    virtual bool notifyUpdate(int32_t /*what*/) { return true; }
    virtual void onIn(int32_t /*medals*/) {}
    virtual void onOut(int32_t /*medals*/) {}
    virtual void addIn(int32_t /*medals*/, uint32_t /*value*/) {}
    virtual uint32_t getInTotal() { return 0; }
    virtual void addOut(int32_t /*medals*/, uint32_t /*value*/) {}
    virtual uint32_t getOutTotal() { return 0; }
    virtual uint32_t getInCount() { return 0; }
    virtual uint32_t getOutCount() { return 0; }
    virtual uint32_t getErrorCount() { return 0; }
    // accessCode: 32 characters of card access code text, or null.
    virtual void addLog(int32_t /*type*/, int64_t /*time*/, uint32_t /*mbId*/, uint32_t /*opeUsrId*/,
                        uint32_t /*code*/, int32_t /*p16*/, int32_t /*p20*/, int32_t /*p24*/, int32_t /*p28*/,
                        int32_t /*p32*/, int32_t /*p36*/, const char* /*accessCode*/)
    {
    }
    virtual void clearLog(int32_t /*type*/, int32_t /*index*/) {}
    virtual bool getLog(int32_t /*type*/, int32_t /*index*/, int64_t* /*time*/, uint32_t* /*mbId*/,
                        uint32_t* /*opeUsrId*/, uint32_t* /*code*/, int32_t* /*values*/)
    {
        return false;
    }
    virtual void appendText(const char* /*text*/) {}
    virtual const char* getText() { return "Not implement."; }
    virtual int32_t getLogHead(int32_t /*type*/) { return 0; }
    virtual void setLogHead(int32_t /*type*/, int32_t /*index*/) {}
    virtual void stepLogHeadBack(int32_t /*type*/) {}
    virtual int32_t getErrorLogSize() { return 0; }
    virtual int32_t getRequestAmount() { return 0; }
    virtual void setRequestAmount(int32_t /*amount*/) {}
    virtual int32_t countTransactions() { return 0; }
    virtual bool getTransaction(int32_t /*n*/, int64_t* /*time*/, bool* /*isOut*/, int32_t* /*cardValue*/,
                                int32_t* /*num*/, int32_t* /*medalsBefore*/, int32_t* /*totalBefore*/,
                                char* /*accessCode*/)
    {
        return false;
    }
};

}  // namespace mbAppliBase
