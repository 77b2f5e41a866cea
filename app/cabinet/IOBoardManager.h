// The I/O board manager: connection steps, switches, selector counts, hopper payouts and board errors.
#pragma once

#include <cstdint>

#include "cabinet/BoardServices.h"
#include "cabinet/ComIOBoard.h"
#include "cabinet/IOBoardBackup.h"

namespace app {

class WriteBackGate;

class IOBoardManager {
public:
    enum class Step { Reset, Info, Enable, Configure, Halt, Settle, IdleEntry, Idle, Start, Paying };

    // Error table rows this manager raises.
    enum ErrorRow : std::uint32_t {
        RowTimeout = 8,       // "I/O Board Communication Timeout."
        RowCommError01 = 9,   // 9..16: "I/O Board Communication Error01." .. "Error08."
        RowInternal = 17,     // "I/O Board Internal Error."
        RowMedalJam = 18,     // "Medal Selector Jam."
        RowCoinJam = 19,      // "Coin Selector Jam."
        RowOverPaid = 20,     // "Hopper Over Paid."
        RowRunaway = 21,      // "Hopper Runaway."
        RowEmptyJam = 22,     // "Hopper Empty/Jam."
        RowPulseError = 23,   // "Hopper Pulse Error."
        RowDriveTimeout = 24, // "Hopper Drive Timeout."
    };

    static constexpr std::uint16_t kWatchdogUpdates = 600;
    static constexpr std::uint32_t kCoinJamUpdates = 150;
    static constexpr std::uint32_t kSettleMs = 180000;

    // errors and backup must outlive the manager; clock null is timeGetTime.
    IOBoardManager(std::int32_t port, BoardErrorSink& errors, IOBoardBackup& backup, BoardClock clock = nullptr);
    ~IOBoardManager();
    IOBoardManager(const IOBoardManager&) = delete;
    IOBoardManager& operator=(const IOBoardManager&) = delete;

    void update();
    // The backup's gate (null: every frame counts as stored at once). A payout starts only
    // once the frame that asked for it is durable; while no frame can be, the selectors are
    // shut and a running hopper is halted, its count kept on the board, so that a power cut
    // restores books the board's count still matches.
    void setWriteBackGate(const WriteBackGate* gate) { gate_ = gate; }
    // Medals the hopper paid that no durable frame holds yet. A restart judges the board's
    // count against the last stored frame, so the hopper halts, its count kept on the board,
    // while more than kUnstoredPaidLimit are, and goes on once the writer has stored them all.
    std::uint16_t unstoredPaid() const { return unstoredMedals; }
    static constexpr std::uint16_t kUnstoredPaidLimit = 2;

    // Logical switch 0..5 is board input 1, 5, 8, 9, 10, 3.
    bool isSwitchOn(unsigned i) const;
    bool isSwitchPressed(unsigned i) const;
    bool isSwitchReleased(unsigned i) const;
    // Logical output 0..3 is output bit 3, 4, 6, 7: medal inhibit, coin inhibit, -, TRANSFER lamp.
    void setLampOutput(unsigned i, bool on);
    bool getLampOutput(unsigned i) const;

    bool startPayout(std::uint16_t count);
    // A payout of the hopper test: its medals go to the test total, never to the credit.
    bool startTestPayout(std::uint16_t count);
    bool requestPayoutStop();
    // A payout halted for the backup alone counts as running: it goes on by itself once the
    // writer has stored its medals, and no caller is to take the standing hopper for an empty one.
    bool isHopperRunning() const { return boardRunning() || (heldForStore != 0 && payoutBusy != 0); }
    std::uint16_t getPayoutRemaining() const { return remaining; }
    // Counts not taken stay on the board: the base a restart resumes from moves
    // only with a take, and the take is stored with the credit it books.
    std::uint16_t takeMedalInCount();
    // At most `most` coins; the rest stays counted (carried) for a later take.
    std::uint16_t takeCoinInCount(std::uint16_t most = 0xFFFF);
    // Medals paid for the credit since the last take; counts of several updates add up.
    std::uint16_t takePaidOutCount();
    // Medals the hopper test paid since the last take (already in the test total).
    std::uint16_t takeTestPaidOutCount();
    std::uint16_t getPaidCount() const { return paidSinceClear; }
    void clearPaidCount() { paidSinceClear = 0; }

    bool getBoardInfo(std::uint8_t out[40]) const;
    bool isBoardChanged() const { return boardChanged != 0; }
    bool isConnected() const;
    bool isSettled() const { return settled != 0; }
    Step currentStep() const { return step; }

    std::uint32_t getHopperLapTime() const { return std::uint32_t(board.lapTime) * 2; }
    std::uint8_t getPulseErrorSumA() const { return board.pulseErrorSumA; }
    std::uint8_t getPulseErrorSumB() const { return board.pulseErrorSumB; }
    std::uint16_t getPulseWindow() const { return pulseWindow; }
    std::uint32_t getPulseErrorTotalA() const { return board.pulseErrorSumA + pulseErrorTotalA; }
    std::uint32_t getPulseErrorTotalB() const { return board.pulseErrorSumB + pulseErrorTotalB; }
    void clearPulseErrorTotals();
    void requestPulseReport() { pulseReportRequested = 1; }

    const ComIOBoard& driver() const { return board; }

private:
    int checkErrors();
    void runStep(int errorResult);
    void enter();
    void onReply(int errorResult);
    void goTo(Step next);
    void appendPollSet();
    void checkBoardInfo();
    void takeCounts();
    std::uint16_t takeCount(int i, std::uint16_t most = 0xFFFF);
    void takeHopperReport();
    bool resolveUnconfirmedStart(std::uint16_t reported);
    bool beginPayout(std::uint16_t count, bool test);
    void saveResume();
    bool isDurable() const;
    bool isStored(std::uint64_t writeBack) const;
    bool mayStart() const;
    bool caughtUp() const { return isDurable() && unstoredMedals == 0; }
    std::uint64_t nextWriteBack() const;
    void noteUnstoredPaid(std::uint16_t paid);
    void dropStoredPaid();
    std::uint16_t lostCountLimit() const;
    void forgetPayoutCount();
    void pollAgain();
    bool clearDue(int i) const;
    bool isInputOn(unsigned input) const { return board.isInputOn(input); }
    bool boardRunning() const { return (board.hopperStatusByte() & 1) != 0; }

    ComIOBoard board;
    BoardErrorSink& errors;
    IOBoardBackup& backup;
    BoardClock clock;
    const WriteBackGate* gate_ = nullptr;
    std::uint64_t startAfter = 0; // the write-back that stores the payout's request
    std::uint64_t settleAfter = 0; // the write-back that stores the payout's count as given up
    // Paid medals by the write-back that stores them, oldest first, until it is durable.
    struct UnstoredPaid {
        std::uint64_t writeBack;
        std::uint16_t medals;
    };
    static constexpr unsigned kUnstoredEntries = 16;
    UnstoredPaid unstored[kUnstoredEntries] = {};
    std::uint8_t unstoredCount = 0;
    std::uint16_t unstoredMedals = 0;
    std::uint8_t heldForStore = 0;  // the hopper was halted for the backup alone: it goes on after
    std::uint8_t restartReport = 1; // the first hopper report since the game started

    Step step = Step::Reset;
    std::uint32_t stepFrames = 0;
    bool entryPending = true;
    bool stepChanged = false;
    std::uint32_t resetTime = 0;
    std::uint32_t createTime = 0;
    std::uint8_t boardChanged = 0;
    std::uint32_t hopperChannel = 1;

    std::uint16_t remaining = 0;
    std::uint16_t previousRemaining = 0;
    std::uint16_t payoutPace = 0; // the largest drop of the remaining count between two reports of this payout
    std::uint16_t coinTotal = 0;
    std::uint8_t payoutBusy = 0;
    std::uint8_t stopRequested = 0;
    std::uint16_t paidLastUpdate = 0; // paid and not yet taken
    std::uint16_t testPaidLastUpdate = 0; // paid by the hopper test and not yet taken
    std::uint16_t pulseWindow = 0;
    std::uint16_t paidSinceClear = 0;
    std::uint16_t watchdog = 0;
    std::uint8_t remainingGrew = 0; // the board's remaining count rose during a payout
    std::uint8_t countLost = 0;     // the board's payout count is gone: the attendant checks the hopper

    std::uint32_t counterInputs[2] = {12, 13}; // medal selector, coin selector
    // The board's counts as last taken (the base), as last read, and read counts
    // whose base is gone (see takeCounts()). Untaken: carried + reading - base.
    std::uint16_t counterBase[2] = {};
    std::uint16_t reading[2] = {};
    std::uint16_t carried[2] = {};
    std::uint8_t baseSet[2] = {};
    std::uint8_t boardRestarted = 0; // this update's readings show a board that began again
    // A counter due for its clear: its selector is shut; the reading after the shut reached the
    // board is final, and the clear goes out once the take of that reading is durable.
    std::uint8_t shutInFrame[2] = {};  // the frame awaiting its reply shuts this selector
    std::uint8_t shutAnswered[2] = {}; // a reply to a shutting frame was read: readings are final
    std::uint8_t readingFinal[2] = {}; // the last reading came after the shut took effect
    std::uint64_t baseMovedAt[2] = {}; // the write-back that stores the base as it stands
    // The board acknowledged this payout's start: only then are its remaining counts paid medals.
    std::uint8_t startAcknowledged = 0;
    // A start went out (or may have, before a restart) and no answer to it was read.
    std::uint8_t startSent = 0;
    std::uint8_t testPayout = 0;
    std::uint8_t pulseReportRequested = 0;
    std::uint8_t pulseSettingA = 0;
    std::uint8_t pulseSettingB = 0;
    std::uint8_t lastHopperStatus = 0;
    std::uint32_t pulseErrorTotalA = 0;
    std::uint32_t pulseErrorTotalB = 0;
    std::uint8_t settled = 0;
    std::uint32_t coinJamRun = 0; // updates with input 13 on; one manager per program
};

} // namespace app
