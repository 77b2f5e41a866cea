// The service's control logic for one reader unit: unit check, read requests, results, firmware updates.
#pragma once

#include <cstdint>

#include "CFSM.h"

namespace pluma {
class CardReaderShm;
class DirectReader;
} // namespace pluma

namespace pdPluma {

class ReaderTable;

class Reader : public CFSM<Reader> {
public:
    static constexpr const char* kFirmwareText = "QX47LRWN082D F/W Ver1.2";
    static constexpr const char* kFirmwareFile = "./Data/firm/QX47LRWN082D_V12.hex";
    static constexpr int kRecheckSteps = 3600;
    static constexpr int kUpdateRetrySteps = 60;
    static constexpr int kUpdateLimitSteps = 600;
    static constexpr int kReadTimeoutSeconds = 30;

    enum State { WaitInit = 0, Init = 1, Idle = 2, Read = 3, Result = 4, StartUpdate = 5, ProcessUpdate = 6 };

    Reader(int index, int port, pluma::CardReaderShm* block);

    // One service step: the machine, then the usage-log check.
    void run();
    bool identityFlag() const { return registerIdentity; }
    void setIdentityFlag(bool on) { registerIdentity = on; }
    int waitCounter() const { return wait; }

private:
    void waitInitStep();
    void initEntry();
    void initStep();
    void idleEntry();
    void idleStep();
    void readEntry();
    void readStep();
    void resultStep();
    void startUpdateEntry();
    void startUpdateStep();
    void processUpdateEntry();
    void processUpdateStep();
    void usageLogCheck();
    void printError(int code);
    void printResult(const void* result);
    void unitFault();
    friend class ReaderTable;

    bool registerIdentity = false;
    int index;
    int port;
    int wait = 0;
    int lastStatus = 0;
    pluma::DirectReader* reader;
    pluma::CardReaderShm* block;
    bool readStarted = false;
    std::uint8_t readMode = 1;
    int lastErrorCode = 0;
};

} // namespace pdPluma
