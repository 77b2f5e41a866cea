// Regent's attract wait: the credit and coins lead to bet reception, the hand-pay request to the attendant, a quiet half minute to the demonstration.
#include "regent/RegentModes.h"

namespace app {

bool ModeRGN_AdvertiseWait::load()
{
    setOperationMode(true);
    stopAutoPlay();
    setStartRequest(false);
    lampsOff();
    betTexts();
    minBet_ = rgn().minBet();
    counter_ = 0;
    return true;
}

void ModeRGN_AdvertiseWait::onStart()
{
    lockSoftButtons();
    cab().setBottomButtonDisplayShown(false);
    title().showMessage(rgn_message::PlayTo, minBet_, RegentTitle::kMaxBet);
    cab().clearBottomExtraDisplays();
    showLastWinPanel();
}

void ModeRGN_AdvertiseWait::update()
{
    updateLockouts();
    lampsOff();
    const bool canPay = !cab().freePlay() && cab().isPayoutAvailable();
    if (canPay && cab().creditHundredths() != 0)
        cab().setLamp(slot_input::LampPayout, 1);
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count) {
        finishFrame();
        return;
    }
    if (const std::uint32_t min = rgn().minBet(); min != minBet_) {
        // The operator changed MIN BET: the message, the bet texts and a bet below it follow.
        minBet_ = min;
        cab().setMinBet(min);
        title().showMessage(rgn_message::PlayTo, minBet_, RegentTitle::kMaxBet);
        betTexts();
        if (cab().betPerLine() < min)
            cab().setLinesAndBet(1, min);
    }
    if (cab().advertiseServices()) {
        // Nobody leaves for the demonstration from under the medal-bank screen.
        counter_ = 0;
        finishFrame();
        return;
    }
    if (cab().hasPlayableCredit() || cab().exchangeCoins() > 0) {
        cab().closeServicePanels();
        request(SlotMode::BetStartRecept);
    } else if (isHandPayRequested() && cab().creditHundredths() != 0) {
        title().recordAttendantPay(4, cab().creditHundredths());
        if (cab().handPayCause() != 0)
            request(SlotMode::AttendantPay);
    } else if (hit(slot_input::Payout) && canPay && cab().creditHundredths() >= 100) {
        request(SlotMode::Payout);
    } else if (countTicksTo(kDemoAfter)) {
        request(SlotMode::DemoSlotSpin);
    }
    finishFrame();
}

} // namespace app
