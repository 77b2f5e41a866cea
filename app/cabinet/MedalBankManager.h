// The cabinet's owner of the medal-bank front end: session, payout request, time-out and link state.
#pragma once

#include <cstdint>
#include <memory>

namespace app {

class BackupUserAppli;
class PlumaManager;

// The fields of the medal-bank front end that the cabinet reads and writes.
// This is the least front end: it never opens a screen and its link never
// connects; the game puts the medal-bank library's front end (app::MbAppliBaseManager) behind them.
class MbAppliBaseManagerStandIn {
public:
    virtual ~MbAppliBaseManagerStandIn() = default;
    virtual void init() {}
    virtual void term() {}
    virtual void update() {}
    virtual void updateLink() {}
    virtual void startFrontEnd() { startStatus = 3; }
    virtual void endSession();
    virtual void releaseSession();
    // A player is active: the idle time before a kept card's end-of-use countdown starts again.
    virtual void resetIdleTimer() {}

    std::uint32_t screen = 0;
    std::uint32_t state = 1; // 1 idle
    std::uint8_t payoutRequest = 0;
    std::uint32_t startStatus = 0; // 1 running, 2 ready, other values failed
    std::uint8_t startRequest = 0;
    std::uint8_t linkConnected = 0;
    BackupUserAppli* backup = nullptr;
    PlumaManager* cardReader = nullptr;
};

class MedalBankManager {
public:
    MedalBankManager(BackupUserAppli* backup, PlumaManager* cardReader);
    virtual ~MedalBankManager();

    void init();
    void term();
    // Ends the session when no playable credit is left, then the front end's step.
    virtual void update(bool hasPlayableCredit);
    // Releases a session that holds credit while the medal bank is switched off, then the link step.
    void updateLink();
    bool isBusy() const;
    bool isIdle() const { return frontEnd_->state == 1; }
    bool hasPayoutRequest() const { return frontEnd_->payoutRequest != 0; }
    void clearPayoutRequest() { frontEnd_->payoutRequest = 0; }
    void resetTimeout() { frontEnd_->resetIdleTimer(); }
    void startFrontEnd() { frontEnd_->startFrontEnd(); }
    std::uint32_t frontEndStatus() const { return frontEnd_->startStatus; }
    bool isLinkConnected() const { return frontEnd_->linkConnected != 0; }
    MbAppliBaseManagerStandIn& frontEnd() { return *frontEnd_; }
    // The game puts the medal-bank library's manager here, before init.
    void setFrontEnd(std::unique_ptr<MbAppliBaseManagerStandIn> frontEnd);

private:
    bool sessionHoldsCredit() const;

    BackupUserAppli* backup_;
    PlumaManager* cardReader_;
    std::unique_ptr<MbAppliBaseManagerStandIn> frontEnd_;
};

} // namespace app
