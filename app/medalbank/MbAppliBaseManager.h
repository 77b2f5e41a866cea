// The game's side of the medal bank: builds the front end and its records, reports an interrupted
// transfer at start-up, runs the server check between sessions and says whether the bank can be used.
#pragma once

#include "cabinet/MedalBankManager.h"
#include "medalbank/MbGameContext.h"
#include "medalbank/MbWindow.h"
#include "medalbank/StructBackup.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace mbAppliBase {
class FrontEnd;
}

namespace app {

class MbAppliBaseManager : public MbAppliBaseManagerStandIn {
public:
    explicit MbAppliBaseManager(const MbGameContext& context);
    ~MbAppliBaseManager() override;

    void init() override;  // setup
    void term() override;  // teardown
    void update() override;  // the window on the objects the screen finder gives
    void updateLink() override;  // updateBackground
    void startFrontEnd() override;  // an on-demand server check; startStatus follows it
    void endSession() override { window_->openStoredCardSession(); }  // no playable credit is left
    void releaseSession() override { window_->cancelStoredCard(); }  // switched off with a card kept
    void resetIdleTimer() override { window_->resetIdleTimer(); }  // the player bets: no end-of-use countdown

    bool isAvailable() const { return available_ != 0; }
    uint32_t getServerCheckResult() const { return serverCheckResult_; }
    uint32_t unavailableReason() const { return unavailableReason_; }
    mbAppliBase::FrontEnd* frontEnd() { return frontEnd_.get(); }
    // (MEDAL BANK SETTING ID + 40500) x 100
    uint32_t terminalNumber() const;

    // The current screen's "ObjectMedalBank", "ObjectButtomFrame" and "ObjectGameFrame".
    void setScreenObjects(std::function<MbScreenObjects()> finder) { screenObjects_ = std::move(finder); }
    // The error screen or system menu of the current screen is open.
    void setOverlayOpen(std::function<bool()> open) { overlayOpen_ = std::move(open); }
    MbWindow& window() { return *window_; }

private:
    MbGameContext context_;
    uint8_t records_[mbAppliBase::kRecordsBufferSize] = {};
    std::unique_ptr<mbAppliBase::FrontEnd> frontEnd_;
    std::unique_ptr<MbWindow> window_;
    std::function<MbScreenObjects()> screenObjects_;
    std::function<bool()> overlayOpen_;
    uint32_t serverCheckState_ = 0;
    uint32_t serverCheckResult_ = 0;
    uint8_t serverCheckRequested_ = 0;
    uint32_t serverStatus_ = 0;
    uint8_t serverOk_ = 0;
    uint8_t available_ = 0;
    uint32_t unavailableReason_ = 0;
};

}  // namespace app
