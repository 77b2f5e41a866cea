// Regent's demonstration: one of two fixed deals played by the automatic player with the log off, then the ranking.
#include "regent/RegentModes.h"

#include "regent/GameLogicRGN.h"
#include "regent/RegentTable.h"

namespace app {

namespace {
// 60ths the finished demonstration stays before the ranking.
constexpr std::uint32_t kEndHold = 90;
} // namespace

ModeRGN_DemoGamePlaying::~ModeRGN_DemoGamePlaying() = default;

bool ModeRGN_DemoGamePlaying::load()
{
    setOperationMode(true);
    lampsOff();
    betTexts();
    // The two demonstrations take turns: a normal game, then a REGAL game with its exchange.
    if (GameLogicRGN* core = rgn().core())
        level_ = core->demoRounds++ % 2;
    return true;
}

void ModeRGN_DemoGamePlaying::onStart()
{
    lockSoftButtons();
    cab().setBottomButtonDisplayShown(false);
    title().showMessage(rgn_message::Demonstration);
    cab().clearBottomExtraDisplays();
    GameLogicRGN* core = rgn().core();
    if (core == nullptr) {
        setStep(13);
        return;
    }
    // Nothing of the demonstration is logged: the real game stays in the scenario record.
    core->dealDemonstration(level_);
    stage_.fill(&core->table());
    stage_.showLevel(level_, 0);
    control_ = std::make_unique<ControlRGN_Playing>(*core, 0, &stage_);
}

void ModeRGN_DemoGamePlaying::restoreGame()
{
    control_.reset();
    title().restoreLastGame();
    stage_.refreshTable();
}

bool ModeRGN_DemoGamePlaying::leave()
{
    if (hit(slot_input::TouchAnywhere) || on(slot_input::ResetKey)) {
        restoreGame();
        request(SlotMode::AdvertiseWait);
        return true;
    }
    if (cab().hasPlayableCredit() || cab().exchangeCoins() > 0) {
        restoreGame();
        cab().stopAllCues();
        if (cab().hasPlayableCredit())
            cab().playCueByName("COININ");
        if (cab().exchangeCoins() > 0)
            cab().playCueByName("SE_100YEN_IN");
        request(SlotMode::BetStartRecept);
        return true;
    }
    return false;
}

void ModeRGN_DemoGamePlaying::update()
{
    if (step_.requested() >= 0 || lastRequest() != SlotMode::Count || requestedRegent()) {
        finishFrame();
        return;
    }
    updateLockouts();
    lampsOff();
    if (leave()) {
        finishFrame();
        return;
    }
    GameLogicRGN* core = rgn().core();
    switch (step()) {
    case 1:
        if (control_ && core)
            control_->startRound(level_, 0, core->table().playState().currentSeat, false);
        setStep(4);
        break;
    case 2:
        control_->autoPickSingle();
        setStep(4);
        break;
    case 3:
        control_->autoPlay();
        setStep(4);
        break;
    case 4:
        if (control_->idle())
            setStep(control_->finished() ? 5 : control_->exchangeSelect() ? 2 : 3);
        break;
    case 5:
        setStep(7);
        break;
    case 7:
        if (ticks() >= kEndHold)
            setStep(13);
        break;
    case 13:
        restoreGame();
        requestRegent("ModeRGN_Ranking");
        break;
    default:
        break;
    }
    if (control_ && step() >= 1 && step() <= 7)
        control_->update();
    stage_.frame(control_.get());
    finishFrame();
}

} // namespace app
