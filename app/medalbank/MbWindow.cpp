// The medal-bank window's modes and the session screens that follow the front end's modes.
#include "medalbank/MbWindow.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/PanelManager.h"
#include "cabinet/PlumaManager.h"
#include "com/Endian.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectGameFrame.h"
#include "framework/screen/ObjectMedalBank.h"
#include "medalbank/MbBufferBackupCallback.h"
#include "medalbank/MbInterruptedTransfer.h"
#include "medalbank/Screens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace app {

using mbAppliBase::FrontEnd;

namespace {

// The two constants are the same for each button; the last four values are left, top, right and
// bottom in window coordinates. Row 48, for example, covers 423 to 539 across and 817 to 865 down.
constexpr MouseBinding row(int32_t id, int32_t l, int32_t t, int32_t r, int32_t b) { return {id, 0, 1, l, t, r, b}; }

// The window's buttons; the touch table has the same rows.
struct Bindings {
    // 25 buttons plus an end row with id -1. A new button needs both array sizes, the loop bound
    // of the constructor and the index of the end row raised together.
    MouseBinding mouse[26];
    TouchBinding touch[26];
    // Both tables are built at compile time from one list, so the mouse and touch areas of a
    // button cannot drift apart.
    constexpr Bindings() : mouse{}, touch{}
    {
        MouseBinding rows[25] = {row(48, 423, 817, 539, 865), row(49, 583, 817, 699, 865), row(50, 741, 817, 857, 865),
                                 row(51, 412, 560, 548, 696), row(52, 736, 560, 872, 696)};
        // The initializer fills the first five rows; the nine digits and the eleven rows after
        // them bring n to 25.
        int n = 5;
        // Digits 1 to 9 form a 3 by 3 grid with a pitch of 62 and keys 52 wide. For i = 4, digit
        // 5, the id is 57, left is 714 + 62 = 776 and top is 533 + 62 = 595.
        for (int i = 0; i < 9; ++i) {
            const int l = 714 + 62 * (i % 3), t = 533 + 62 * (i / 3);
            rows[n++] = row(53 + i, l, t, l + 52, t + 52);
        }
        rows[n++] = row(62, 714, 719, 766, 771);
        rows[n++] = row(63, 776, 719, 828, 771);
        rows[n++] = row(64, 838, 719, 890, 771);
        rows[n++] = row(65, 916, 600, 1032, 648);
        rows[n++] = row(66, 916, 662, 1032, 710);
        rows[n++] = row(67, 916, 724, 1032, 772);
        rows[n++] = row(68, 269, 524, 413, 644);
        rows[n++] = row(69, 568, 524, 712, 644);
        rows[n++] = row(70, 867, 524, 1011, 644);
        rows[n++] = row(71, 583, 703, 699, 751);
        rows[n++] = row(72, 572, 662, 688, 710);
        for (int i = 0; i < 25; ++i) {
            mouse[i] = rows[i];
            touch[i] = {rows[i].id, 1, rows[i].left, rows[i].top, rows[i].right, rows[i].bottom};
        }
        // The id -1 ends the list; bindings() stops there when it removes the rows.
        mouse[25] = {-1, 0, 0, 0, 0, 0, 0};
        touch[25] = {-1, 0, 0, 0, 0, 0};
    }
};
constexpr Bindings kBindings;

// An account id of 0 or all ones counts as no account. Without one, device types 1 and 2 have
// kinds of their own; a card with an account is 65 whatever its device type.
uint32_t cardKind(uint32_t deviceType, uint32_t accountId)
{
    const bool noAccount = accountId == 0 || accountId == 0xFFFFFFFFu;
    if (noAccount && deviceType == 1)
        return 64;
    if (noAccount && deviceType == 2)
        return 66;
    return 65;
}

// Writes exactly 32 characters, two uppercase digits per byte with the high half first, and no
// terminator. A byte 0x3A becomes "3A".
void accessCodeText(const uint8_t bytes[16], char out[32])
{
    static const char hex[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        out[2 * i] = hex[bytes[i] >> 4];
        out[2 * i + 1] = hex[bytes[i] & 15];
    }
}

}  // namespace

MbWindow::MbWindow(const MbGameContext& context, uint32_t terminalNumber)
    : context_(context), terminalNumber_(terminalNumber)
{
}

// Gives the panel number for showWarning(), or -1 when there is nothing to show, which cardRead()
// treats as a cancel. Error 17 depends on whether the medal bank is in use: panel 7 if so,
// otherwise panel 0.
int32_t MbWindow::readerErrorMessage(uint32_t e, bool inUse)
{
    if (e == 0)
        return -1;
    if (e == 3)
        return 8;
    if (e == 8 || e == 9 || (e >= 13 && e <= 16) || (e >= 24 && e <= 30))
        return 2;
    if (e == 17)
        return inUse ? 7 : 0;
    if (e == 18 || e == 22 || e == 23 || e >= 32)
        return 0;
    return 10;
}

// The code is the index, so the table must keep 31 entries for codes 0 to 30. Code 21 gives panel
// 3, code 26 panel 8, and a code above 30 the general panel 10. Code 0 gives -1, no message.
int32_t MbWindow::warningMessage(uint32_t code)
{
    static const int8_t table[31] = {-1, 4,  0,  0,  1,  7,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                                     2,  4,  5,  4,  5,  3,  12, 11, 6,  13, 8,  10, 10, 10, 10};
    return code <= 30 ? table[code] : 10;
}

bool MbWindow::input(int32_t id) { return context_.panel && context_.panel->isTriggered(id); }

// Only remembers the name; update() plays it after the handler has run. A second call in the same
// update replaces the first, and the text must live until then, as string literals do.
void MbWindow::sound(const char* name) { soundName_ = name; }

bool MbWindow::inUse() const { return context_.backup && context_.backup->common()->isMedalBankInUse(); }

uint32_t MbWindow::creditMedals() const { return context_.backup ? context_.backup->common()->getCreditMedals() : 0; }

uint32_t MbWindow::creditHundredths() const
{
    return context_.backup ? context_.backup->common()->getCreditHundredths() : 0;
}

// Callers divide by this value, so a missing backup or a stored 0 gives 1.
uint32_t MbWindow::rate() const
{
    const uint32_t r = context_.backup ? context_.backup->common()->getRate() : 0;
    return r ? r : 1;
}

// Starts a window mode at step 0 and drops the time-out of the old screen. The frame counter is
// reset at the start of the next update through modeChanged_. A change of step_ alone does not
// reset it, which is why the menu keeps menuStepAt_.
void MbWindow::setMode(uint32_t m)
{
    mode_ = m;
    step_ = 0;
    modeChanged_ = 1;
    disarm();
}

void MbWindow::pressHeld(uint32_t button) { window_->pressButton(button, kHeld); }

// Does nothing when the rows are already in the wanted state, so update() can call it on each pass
// without adding a row twice.
void MbWindow::bindings(bool install)
{
    if (!context_.panel || (bindingsInstalled_ != 0) == install)
        return;
    if (install) {
        context_.panel->addMouseBindings(kBindings.mouse);
        context_.panel->addTouchBindings(kBindings.touch);
    } else {
        for (const MouseBinding& r : kBindings.mouse) {
            if (r.id < 0)
                break;
            context_.panel->removeMouseBinding(r.id);
            context_.panel->removeTouchBinding(r.id);
        }
    }
    bindingsInstalled_ = install ? 1 : 0;
}

FrontEnd::Parameter MbWindow::parameterFromStoredCard() const
{
    FrontEnd::Parameter p{};
    p.creditMedals = creditMedals();
    p.creditPerMedal = 1;
    // Half the largest medal setting, rounded up: 99 gives 50.
    p.creditLimitMedals = context_.backup ? (context_.backup->settingVersion()->getMaxMedals() + 1) / 2 : 0;
    if (!context_.backup)
        return p;
    const uint8_t* c = context_.backup->common()->data();
    p.cardDeviceType = c[common_offset::CardType];
    p.cardAccountId = mb::loadLe32(c + common_offset::AccountId);
    p.cardStatusWord = mb::loadLe16(c + common_offset::CardValue3);
    accessCodeText(c + common_offset::AccessCode, p.cardCode);
    std::memcpy(p.cardChipId, c + common_offset::CardIdentity, 16);
    p.cardKind = cardKind(p.cardDeviceType, p.cardAccountId);
    return p;
}

// The counterpart of parameterFromStoredCard() for a card just read: same credit fields, but the
// card data come from the reader. Without a reader the card fields stay zero.
FrontEnd::Parameter MbWindow::parameterFromReader() const
{
    FrontEnd::Parameter p{};
    p.creditMedals = creditMedals();
    p.creditPerMedal = 1;
    p.creditLimitMedals = context_.backup ? (context_.backup->settingVersion()->getMaxMedals() + 1) / 2 : 0;
    if (!context_.cardReader)
        return p;
    uint8_t code[16] = {}, chip[16] = {};
    context_.cardReader->getAccessCode(code);
    context_.cardReader->getCardId(chip);
    accessCodeText(code, p.cardCode);
    std::memcpy(p.cardChipId, chip, 16);
    p.cardStatusWord = context_.cardReader->libraryStatus();
    p.cardAccountId = context_.cardReader->accountId();
    p.cardDeviceType = context_.cardReader->cardType();
    p.cardKind = cardKind(p.cardDeviceType, p.cardAccountId);
    return p;
}

// Used for both kinds of session. A stored-card session is set to direct deposit, which makes the
// card hook skip menu and PIN, and fromStoredCard_ makes entryScreen() confirm the amount by
// itself. Both must be set from the same flag.
void MbWindow::startSession(const FrontEnd::Parameter& p, bool fromStoredCard)
{
    creditLeftAtEnd_ = 0;
    menuChoice_ = 0;
    fromStoredCard_ = fromStoredCard ? 1 : 0;
    if (frontEnd_) {
        frontEnd_->setParameter(p);
        frontEnd_->start(0);
        frontEnd_->pinRetryLimit = 2;
        frontEnd_->setTerminalNumber(terminalNumber_);
        frontEnd_->setDirectDeposit(fromStoredCard);
    }
    if (context_.cardReader)
        context_.cardReader->setMedalBankMode();
}

// Applies to a stored-card session that ends with at least one whole medal of credit. The rest is
// noted for idle(), which turns it into creditLeftFlag_, and the stored card is dropped. With
// continueFlag_ cleared, the session ends in Idle and not in another countdown.
void MbWindow::endStoredCardSession()
{
    if (!fromStoredCard_ || creditMedals() < 1)
        return;
    creditLeftAtEnd_ = creditMedals();
    if (context_.cardReader)
        context_.cardReader->clearStoredCard();
    continueFlag_ = 0;
}

// The reader's access-code bytes are masked here as in every other medal-bank log line, and the
// card's account id as the card-reader service masks it on its console.
void MbWindow::writeCardReadLog()
{
    if (!context_.logFiles || !context_.cardReader)
        return;
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    uint8_t code[16] = {};
    // The access code in readable form stays in this local buffer; the line below gets the masked
    // text.
    context_.cardReader->getAccessCode(code);
    char masked[64] = {};
    MbBufferBackupCallback::maskAccessCode(code, masked, sizeof masked);
    const bool account = context_.cardReader->hasAccount();
    char line[192];
    std::snprintf(line, sizeof line, "[Pluma]%4d/%02d/%02d,%02d:%02d:%02d,RS:%d,CT:%d,EC:%d,AI:%s,AC:%d,%s\n",
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec,
                  static_cast<int>(context_.cardReader->result()), static_cast<int>(context_.cardReader->cardType()),
                  static_cast<int>(context_.cardReader->errorNumber()),
                  account ? "xxxxxx" : "-1", account ? 1 : 0, masked);
    appendMedalBankText(*context_.logFiles, line);
}

// Accepted while the window waits in Idle and a player's card is in use; otherwise it returns
// false and changes nothing.
bool MbWindow::openStoredCardSession()
{
    if (mode_ != Idle || step_ != 1 || !inUse())
        return false;
    setMode(StoredCard);
    return true;
}

void MbWindow::cancelStoredCard()
{
    if (context_.cardReader)
        context_.cardReader->clearStoredCard();
    // The fields are set directly, since setMode(Idle) would start at step 0 and hide everything
    // and restart the idle time.
    mode_ = Idle;
    step_ = 1;
}

// One pass per frame: take over the screen objects, run the handler of the current mode, then show
// credit, count the time-out, play the noted sound and trace changes. Without the three objects
// nothing runs, so the handlers can use them without a check.
void MbWindow::update(FrontEnd* frontEnd, const MbScreenObjects& o)
{
    if (!o.window || !o.bottomFrame || !o.gameFrame)
        return;
    frontEnd_ = frontEnd;
    window_ = o.window;
    bottom_ = o.bottomFrame;
    game_ = o.gameFrame;
    sound_ = -1;
    soundName_ = nullptr;
    // Done before the handler, so the first pass of a new mode sees a frame count of 0.
    if (modeChanged_) {
        framesInStep_ = 0;
        modeChanged_ = 0;
    }
    // While the window waits in Idle its buttons are not bound. The button that opens it, input
    // 47, is not in kBindings and so does not depend on this.
    const bool waiting = mode_ == Idle && step_ == 1;
    bindings(!waiting);
    const bool enabled = context_.backup && context_.backup->settingVersion()->isMedalBankEnabled();
    // The setting is looked at in the waiting state alone: turning the medal bank off blocks new
    // openings, while a session already running goes on to its end.
    if (!(waiting && !enabled)) {
        switch (mode_) {
        case Idle: idle(); break;
        case InUseMenu: inUseMenu(); break;
        case CardRead: cardRead(); break;
        case StoredCard: storedCard(); break;
        case Countdown: countdown(); break;
        case Session: session(); break;
        default: closing(); break;
        }
        for (uint32_t i = 0; i < 2; ++i)
            bottom_->setDisplayVisible(i, showCredit_ != 0);
        bottom_->setDisplayValue(0, creditHundredths_);
        bottom_->setDisplayValue(1, creditCredits_);
    }
    // Counted after the handler. At 30 updates per second, the rate the countdown display divides
    // by, arm(300) is about 10 seconds and arm(1800) about 60.
    if (timeoutFrames_ > 0)
        --timeoutFrames_;
    if (soundName_) {
        sound_ = 0;
        if (context_.playSound)
            context_.playSound(soundName_);
    }
    // Shown only while in a session; in other modes it is 0, so a front-end mode left over from an
    // earlier session does not produce a trace line.
    ++framesInStep_;
    // The screen a player sees, for the program's log: mode, front-end screen (in a session) and step.
    const uint32_t shown = mode_ == Session ? previousFrontEndMode_ : 0;
    if (context_.trace && (mode_ != tracedMode_ || shown != tracedScreen_ || step_ != tracedStep_)) {
        tracedMode_ = mode_, tracedScreen_ = shown, tracedStep_ = step_;
        char line[64];
        std::snprintf(line, sizeof line, "medalbank: window mode %u screen %u step %u", static_cast<unsigned>(mode_),
                      static_cast<unsigned>(shown), static_cast<unsigned>(step_));
        context_.trace(line);
    }
    // What an entry screen holds: the PIN's digit count (never a digit), the amount typed.
    uint32_t entry = ~0u;
    const char* what = "";
    if (mode_ == Session && shown == 5) {
        auto* pin = frontEnd_ ? dynamic_cast<mbAppliBase::EnterPasswordCallback*>(frontEnd_->getModeCallback(5)) : nullptr;
        entry = pin ? static_cast<uint32_t>(std::strlen(pin->digits())) : 0;
        what = "pin digits";
    } else if (mode_ == Session && (shown == 6 || shown == 7)) {
        entry = shown == 6 ? depositAmount_ : payAmount_;
        what = "amount";
    }
    // Leaving an entry screen stores the all-ones mark without writing a line, so entering one
    // again is traced even if the number is the same as before.
    if (context_.trace && entry != tracedEntry_) {
        tracedEntry_ = entry;
        if (entry != ~0u) {
            char line[64];
            std::snprintf(line, sizeof line, "medalbank: %s %u", what, static_cast<unsigned>(entry));
            context_.trace(line);
        }
    }
}

// Step 0 clears the screen, step 1 waits, step 2 lets the opening animation end. There are two
// ways out of the wait: the button opens the window, or the idle time of a player in use runs out
// and the countdown starts by itself.
void MbWindow::idle()
{
    switch (step_) {
    case 0:
        bottom_->setBankButtonState(0);
        idleFrames_ = kIdleFrames;
        window_->hideEverything();
        // The note left by a stored-card session is turned into the flag once, and then cleared.
        if (creditLeftAtEnd_) {
            creditLeftFlag_ = 1;
            creditLeftAtEnd_ = 0;
        }
        step_ = 1;
        break;
    case 1:
        if (!available_)
            break;
        if (input(47)) {
            sound("BUTTON");
            idleFrames_ = kIdleFrames;
            bottom_->setBankButtonState(6);
            bottom_->pressBankButton();
            window_->openWindow();
            step_ = 2;
        } else if (inUse()) {
            // The idle time runs only while the medal bank is in use, and opening the window sets
            // it back to full.
            if (idleFrames_ > 0)
                --idleFrames_;
            if (idleFrames_ == 0) {
                bottom_->setBankButtonState(6);
                countdownFrames_ = kCountdownFrames;
                // countdown() goes back to Idle when this flag is clear, so it has to be set
                // before the mode changes.
                continueFlag_ = 1;
                setMode(Countdown);
            }
        }
        break;
    default:
        // A player already in use gets the menu, a new one goes straight to the card reader.
        if (window_->isPanelAnimationEnded(0))
            setMode(inUse() ? InUseMenu : CardRead);
        break;
    }
}

// Choice 1 starts the countdown, 2 goes to the card reader and 3 to the stored card's session.
// Choices 1 and 3 ask for confirmation first. The back button or a time-out in steps 2 and 4
// leaves through Close.
void MbWindow::inUseMenu()
{
    auto leave = [&] {
        sound("SE_MB_BACK");
        menuChoice_ = 4;
        window_->showMenu(9);
        pressHeld(1);
        setMode(Close);
    };
    switch (step_) {
    case 0:
        window_->setRemainingSeconds(900 / 30);
        window_->showMenu(0);
        menuStepAt_ = framesInStep_;
        step_ = 1;
        break;
    case 1:
        // The menu plays on its own panel; the status panel waited on here and in step 3 has ended only if
        // it played before in this program (never in a fresh one, as after a restart): both waits are bounded.
        if (window_->isPanelAnimationEnded(2) || framesInStep_ - menuStepAt_ >= kMenuOpenFrames) {
            arm(1800);
            step_ = 2;
        }
        break;
    case 2:
        // Inputs 68, 69 and 70 are choices 1, 2 and 3. The return keeps the back button from also
        // acting in the same update.
        for (uint32_t c = 1; c <= 3; ++c) {
            if (input(67 + static_cast<int32_t>(c))) {
                menuChoice_ = c;
                disarm();
                sound("SE_MB_SELECT");
                window_->showMenu(c);
                menuStepAt_ = framesInStep_;
                step_ = 3;
                return;
            }
        }
        if (input(49) || expired())
            leave();
        break;
    case 3:
        if (window_->isPanelAnimationEnded(3) || framesInStep_ - menuStepAt_ >= kMenuOpenFrames) {
            if (menuChoice_ == 2) {
                setMode(CardRead);
            } else {
                if (menuChoice_ == 3)
                    window_->showConfirmFrame(3);
                arm(1800);
                step_ = 4;
            }
        }
        break;
    default:
        // Input 69 was choice 2 in the menu and is the confirm button here; the separate step
        // keeps the two meanings apart.
        if (input(69)) {
            disarm();
            sound("SE_MB_OK");
            if (menuChoice_ == 1) {
                countdownFrames_ = kCountdownFrames;
                continueFlag_ = 1;
                setMode(Countdown);
            } else if (menuChoice_ == 3) {
                setMode(StoredCard);
            } else {
                leave();
            }
        } else if (input(49) || expired()) {
            leave();
        }
        break;
    }
}

// Reads a card and decides what it is for: the return of a player in a countdown, a new session,
// or a warning. Leaving early also cancels the read, so the reader does not go on without a
// screen.
void MbWindow::cardRead()
{
    PlumaManager* reader = context_.cardReader;
    auto cancel = [&] {
        sound("SE_MB_BACK");
        if (reader)
            reader->requestCancel();
        pressHeld(1);
        setMode(Close);
    };
    switch (step_) {
    case 0:
        if (reader)
            reader->startRead(false);
        window_->showStatus(0);
        arm(600);
        step_ = 1;
        break;
    case 1: {
        // A missing reader counts as still reading, so the screen ends by the back button or after
        // about 20 seconds, and the code below can use the pointer.
        const uint32_t r = reader ? reader->result() : PlumaManager::ResultReading;
        if (r == PlumaManager::ResultReading || r == PlumaManager::ResultNone) {
            if (input(49) || expired())
                cancel();
            break;
        }
        // Each branch below leaves step 1, so a read is logged once.
        writeCardReadLog();
        disarm();
        if (r == PlumaManager::ResultCard) {
            // While a player is in use, another card is refused with panel 7 and opens no session.
            if (inUse() && !reader->isSameCard()) {
                sound("SE_ICERROR");
                window_->showWarning(7);
                arm(300);
                step_ = 2;
            } else if (continueFlag_) {
                sound("SE_ICACCEPT");
                window_->showStatus(1);
                continueFlag_ = 0;
                step_ = 3;
            } else {
                startSession(parameterFromReader(), false);
                window_->showStatus(1);
                setMode(Session);
                // Mode 0 has no screen, so session() draws nothing until updateFrontEnd() brings a
                // real mode, and the last screen of an earlier session is not shown again.
                frontEndMode_ = previousFrontEndMode_ = 0;
            }
        } else {
            const int32_t m = readerErrorMessage(reader->errorNumber(), inUse());
            if (m < 0) {
                cancel();
            } else {
                sound("SE_ICERROR");
                window_->showWarning(static_cast<uint32_t>(m));
                arm(300);
                step_ = 2;
            }
        }
        break;
    }
    case 2:
        if (input(71) || expired()) {
            sound("SE_MB_OK");
            pressHeld(50);
            window_->setButtonState(50, 0);
            setMode(Close);
        }
        break;
    case 3:
        if (window_->isPanelAnimationEnded(5)) {
            arm(300);
            step_ = 4;
        }
        break;
    default:
        if (input(49) || expired()) {
            sound("SE_MB_OK");
            pressHeld(3);
            setMode(Close);
        }
        break;
    }
}

void MbWindow::storedCard()
{
    switch (step_) {
    case 0:
        // With at least one whole medal the credit is deposited to the stored card without a new
        // read. Below that there is nothing to transfer, and the card is dropped.
        if (creditMedals() >= 1) {
            window_->setOperationStep(2);
            startSession(parameterFromStoredCard(), true);
            setMode(Session);
            frontEndMode_ = previousFrontEndMode_ = 0;
            break;
        }
        if (context_.cardReader)
            context_.cardReader->clearStoredCard();
        continueFlag_ = 0;
        // The countdown can start from Idle with the window closed, so it may have to open first;
        // the message then waits for the animation.
        if (!window_->isShown()) {
            window_->openWindow();
            step_ = 1;
        } else {
            window_->setOperationStep(3);
            step_ = 2;
        }
        break;
    case 1:
        if (window_->isPanelAnimationEnded(0)) {
            window_->setOperationStep(3);
            arm(300);
            step_ = 2;
        }
        break;
    default:
        if (input(49) || expired()) {
            sound("SE_MB_OK");
            pressHeld(3);
            setMode(Close);
        }
        break;
    }
}

// Gives the player a limited time to come back. Button 69 leads to the card reader; at zero the
// credit goes to the stored card's session. The remaining time is kept in countdownFrames_, so a
// cancelled card read returns here and goes on from the same value.
void MbWindow::countdown()
{
    switch (step_) {
    case 0:
        window_->showTimedStep(0);
        step_ = 1;
        break;
    case 1:
        if (countdownFrames_ > 0)
            --countdownFrames_;
        if (!continueFlag_) {
            setMode(Idle);
        } else if (input(69)) {
            window_->showTimedStep(1);
            sound("SE_MB_SELECT");
            step_ = 2;
            // The wait in step 2 is counted from the press, not from the start of the mode; 15
            // frames are about half a second.
            framesInStep_ = 0;
        } else if (countdownFrames_ == 0) {
            setMode(StoredCard);
        }
        break;
    case 2:
        if (framesInStep_ >= 15) {
            window_->showTimedStep(2);
            step_ = 3;
        }
        break;
    default:
        // continueFlag_ is still set here, and that is how cardRead() knows that the player is
        // returning.
        if (window_->isPanelAnimationEnded(4))
            setMode(CardRead);
        break;
    }
    // Whole seconds, rounded down: 59 frames show 1 and 29 show 0.
    window_->setTime(0, countdownFrames_ / 30);
}

void MbWindow::session()
{
    if (frontEnd_) {
        balance_ = frontEnd_->getBalance();
        const uint64_t e = frontEnd_->getExpiryTime();
        // An expiry of all ones means that there is none. It is replaced by 0 to give
        // localtime_r() a valid time; countUpScreen() checks the front end's value again and hides
        // the date.
        const std::time_t t = e == ~uint64_t{0} ? 0 : static_cast<std::time_t>(e);
        localtime_r(&t, &expiry_);
    }
    // True comes from the end screen alone, once the window is closed; only then are the front end
    // and the reader stopped.
    if (!screen(previousFrontEndMode_))
        return;
    if (frontEnd_)
        frontEnd_->close();
    if (context_.cardReader)
        context_.cardReader->requestStop();
    setMode(continueFlag_ ? Countdown : Idle);
}

void MbWindow::closing()
{
    showCredit_ = 0;
    // An unfinished countdown goes on first, with the window left open; the window is closed when
    // the flag is clear.
    if (continueFlag_) {
        setMode(Countdown);
        return;
    }
    if (step_ == 0) {
        if (window_->isShown()) {
            window_->closeWindow();
            step_ = 1;
        } else {
            setMode(Idle);
        }
    } else if (window_->isPanelAnimationEnded(1)) {
        setMode(Idle);
    }
}

// Moves the front end on by one step and keeps its mode for the screens. An overlay ends what is
// open: window modes before a session go to Close, and a session is ended through the front end's
// time-out, so that it can finish in its own order.
void MbWindow::updateFrontEnd(FrontEnd* frontEnd, bool overlayOpen)
{
    if (overlayOpen) {
        // The reader is told once per overlay; the note is taken back when the overlay closes.
        if (!overlayNoted_) {
            if (context_.cardReader)
                context_.cardReader->requestCancel();
            overlayNoted_ = 1;
        }
        if (mode_ != Idle && mode_ != Session && mode_ != Close) {
            setMode(Close);
        }
    } else {
        overlayNoted_ = 0;
    }
    if (!frontEnd)
        return;
    // 60000 ms without a reset of the elapsed time ends the session, as an overlay does at once.
    if (frontEnd->getElapsedMs() >= 60000 || overlayOpen)
        frontEnd->setTimedOut();
    // The screens follow the front end one update late: the handler's mode changes now.
    if (frontEndMode_ != previousFrontEndMode_) {
        // The same reset as setMode(), but the window stays in Session; only the screen inside it
        // changes.
        step_ = 0;
        modeChanged_ = 1;
        framesInStep_ = 0;
        disarm();
    }
    previousFrontEndMode_ = frontEndMode_;
    frontEndMode_ = frontEnd->update(33, 0);
    // The screens read this copy, so the amounts they show belong to one and the same front-end
    // step.
    parameter_ = *frontEnd->parameter();
}

bool MbWindow::screen(uint32_t m)
{
    // Maps front-end modes to screens. Modes that are not listed, such as the card check, keep the
    // picture as it is, and mode 15 alone can report the end of the session.
    switch (m) {
    case 4: selectScreen(); break;
    case 5: pinScreen(); break;
    case 6: entryScreen(true); break;
    case 7: entryScreen(false); break;
    case 8: case 9: case 14: warningScreen(m); break;
    case 10: countUpScreen(true); break;
    case 11: countUpScreen(false); break;
    case 12: resultScreen(true); break;
    case 13: resultScreen(false); break;
    case 15: return endScreen();
    default: break;
    }
    return false;
}

void MbWindow::selectScreen()
{
    if (step_ == 0) {
        // A negative limit is raised to 0 before the cast, since it would turn into a huge
        // unsigned number.
        const uint32_t maxDeposit = frontEnd_ ? static_cast<uint32_t>(std::max(frontEnd_->getMaxDeposit(), 0)) : 0;
        const uint32_t maxPay = frontEnd_ ? static_cast<uint32_t>(std::max(frontEnd_->getMaxPay(), 0)) : 0;
        // A deposit is limited by the credit and a pay by the bank balance, each together with the
        // front end's maximum. With 30 medals of credit and a maximum of 50, the deposit limit is
        // 30.
        depositLimit_ = std::min(creditMedals(), maxDeposit);
        payLimit_ = std::min(maxPay, balance_);
        uint32_t depositReason = 0, payReason = 0;
        const uint32_t de = parameter_.depositRefusal, pe = parameter_.payRefusal;
        depositAllowed_ = 0;
        // The front end's refusal codes become the reason numbers of the panel. A deposit without
        // a refusal also needs a limit above 0 to be offered.
        if (de == 8 || de == 9 || de == 10)
            depositReason = 1;
        else if (de == 21)
            depositReason = 2;
        else
            depositAllowed_ = depositLimit_ != 0 ? 1 : 0;
        payAllowed_ = 0;
        switch (pe) {
        case 13: payReason = 1; break;
        // Reason 0 still refuses the pay, because payAllowed_ stays 0.
        case 6: payReason = 0; break;
        case 11: payReason = 2; break;
        case 12: payReason = 3; break;
        case 14: case 15: payReason = 4; break;
        case 21: payReason = 5; break;
        default: payAllowed_ = 1; break;
        }
        window_->showConfirm(0, depositAllowed_ != 0, depositReason, payAllowed_ != 0, payReason);
        numberInput_.setValue(0);
        step_ = 1;
    } else if (step_ == 1) {
        if (input(51) && depositAllowed_) {
            key(FrontEnd::KeyDeposit);
            sound("SE_MB_SELECT");
            window_->showConfirmFrame(0);
            // Step 2 takes no more input, so one choice is sent and the screen waits for the front
            // end to change its mode.
            step_ = 2;
        } else if (input(52) && payAllowed_) {
            key(FrontEnd::KeyPay);
            sound("SE_MB_SELECT");
            window_->showConfirmFrame(1);
            step_ = 2;
        } else if (input(49) || expired()) {
            key(FrontEnd::KeyCancel);
            sound("SE_MB_BACK");
            pressHeld(1);
            step_ = 2;
        }
    }
    window_->setNumber(0, depositLimit_);
    window_->setNumber(1, payLimit_);
}

// Steps 0 to 2 greet the player and show notices, 3 and 4 open the keypad, and 5 takes keys. The
// digits are kept by the front end's callback; this screen sends keys and draws what the callback
// holds. Without that callback the count is 0.
void MbWindow::pinScreen()
{
    auto* pin = frontEnd_ ? dynamic_cast<mbAppliBase::EnterPasswordCallback*>(frontEnd_->getModeCallback(5)) : nullptr;
    const char* typed = pin ? pin->digits() : "";
    const uint32_t count = static_cast<uint32_t>(std::strlen(typed));
    auto notice = [&](uint32_t i) {
        switch (i) {
        case 1: return parameter_.payRefusal == 11;
        case 3: return parameter_.payRefusal == 12;
        case 4: return parameter_.payRefusal == 14 || parameter_.payRefusal == 15;
        case 6: return parameter_.depositRefusal == 8 || parameter_.depositRefusal == 10;
        default: return false;
        }
    };
    switch (step_) {
    case 0:
        // The greeting belongs to a session that comes straight from the card check; from another
        // mode the keypad opens at once.
        if (frontEnd_ && frontEnd_->getPreviousMode() == 2) {
            sound("SE_ICACCEPT");
            window_->showNotice(0, 0);
            window_->setButtonState(3, 1);
            arm(300);
            noticeIndex_ = 0;
            step_ = 1;
        } else {
            step_ = 3;
        }
        break;
    case 1:
        if (input(49) || expired()) {
            sound("SE_MB_OK");
            // Finds the next notice that holds, from noticeIndex_ on. With payRefusal 12 and
            // depositRefusal 8, the first OK finds 3 and shows notice 4, the second finds 6 and
            // shows notice 7, and the third finds none and opens the keypad.
            uint32_t i = noticeIndex_;
            while (i <= 6 && !notice(i))
                ++i;
            if (i <= 6) {
                window_->showNotice(i + 1, 0);
                window_->setButtonState(3, 2);
                noticeIndex_ = i + 1;
                step_ = 2;
            } else {
                // The welcome's time-out is spent here: left armed at 0 it would cancel the PIN entry at once.
                disarm();
                pressHeld(3);
                step_ = 3;
            }
        }
        break;
    case 2:
        if (window_->isPanelAnimationEnded(6)) {
            window_->setButtonState(3, 1);
            arm(300);
            step_ = 1;
        }
        break;
    case 3:
        window_->showPasswordInput(0);
        step_ = 4;
        break;
    case 4:
        if (window_->isPanelAnimationEnded(7)) {
            window_->setButtonState(1, 1);
            step_ = 5;
        }
        break;
    case 5:
        window_->setButtonState(4, 1);
        for (uint32_t d = 1; d <= 9; ++d) {
            if (input(52 + static_cast<int32_t>(d))) {
                key(d);
                // count is the length before this key, so the normal sound is for a key that still
                // fits into 15 digits.
                digitSound(count < 15);
                window_->pressButton(4 + d, kKeyFrames);
            }
        }
        if (input(63)) {
            key(0);
            digitSound(count < 15);
            window_->pressButton(15, kKeyFrames);
        }
        if (input(64)) {
            key(FrontEnd::KeyDoubleZero);
            // Two zeros need two free places: at 13 digits they fit, at 14 they do not.
            digitSound(count + 1 < 15);
            window_->pressButton(16, kKeyFrames);
        }
        if (input(72)) {
            key(FrontEnd::KeyShowPin);
            sound("SE_MB_NUM");
            window_->pressButton(17, kKeyFrames);
        }
        if (input(66)) {
            key(FrontEnd::KeyBackSpace);
            window_->pressButton(18, kKeyFrames);
        }
        if (input(67)) {
            key(FrontEnd::KeyClear);
            window_->pressButton(19, kKeyFrames);
        }
        // Tested before OK, so cancel wins if both come in the same update. Step 6 then ignores
        // input until the front end moves on.
        if (input(49) || expired()) {
            key(FrontEnd::KeyCancel);
            sound("SE_MB_BACK");
            pressHeld(1);
            step_ = 6;
        } else if (input(50)) {
            key(FrontEnd::KeyOk);
            sound("SE_MB_OK");
            pressHeld(4);
            step_ = 6;
        }
        break;
    default:
        break;
    }
    window_->setPasswordVisible(count > 0);
    if (count > 0)
        window_->setPassword(typed, pin && pin->isShowingDigits());
}

// Shared by deposit and pay; the direction picks the amount, the limit and the first button and
// number. numberInput_ mirrors the front end's entry, so a key has to be both sent with key() and
// applied here, or the shown amount and the transferred one would differ.
void MbWindow::entryScreen(bool deposit)
{
    uint32_t& amount = deposit ? depositAmount_ : payAmount_;
    const uint32_t limit = deposit ? depositLimit_ : payLimit_;
    const uint32_t firstButton = deposit ? 20 : 35, firstNumber = deposit ? 2 : 6;
    auto takeCredit = [&] {
        // Notes the credit at the moment of confirmation; countUpScreen() counts down or up from
        // this value.
        creditAtStart_ = creditHundredths_ = creditHundredths();
        creditCredits_ = creditHundredths_ / rate();
        showCredit_ = 1;
    };
    if (step_ == 0) {
        // A stored-card deposit has no player to type: the largest amount, cut to the whole medals
        // of credit, is confirmed at once and no entry panel is opened.
        if (deposit && fromStoredCard_) {
            const uint32_t maxDeposit = frontEnd_ ? static_cast<uint32_t>(std::max(frontEnd_->getMaxDeposit(), 0)) : 0;
            numberInput_.maximum = maxDeposit;
            numberInput_.setValue(maxDeposit);
            amount = maxDeposit;
            takeCredit();
            amount = std::min(amount, creditMedals());
            // The transfer is the entry callback's amount: the number shown here alone would send
            // OK with nothing entered, and the credit would stay for the next player.
            auto* entry = frontEnd_ ? dynamic_cast<mbAppliBase::NumericInputCallback*>(frontEnd_->getModeCallback(6))
                                    : nullptr;
            if (entry)
                entry->setAmount(static_cast<int32_t>(amount));
            // From here on the player's stay is over, so the session must end in Idle and not in
            // the countdown.
            continueFlag_ = 0;
            key(FrontEnd::KeyOk);
            step_ = 2;
            return;
        }
        numberInput_.setValue(0);
        if (deposit)
            window_->showInputD(0);
        else
            window_->showInputP(0);
        step_ = 1;
    }
    if (step_ != 1)
        return;
    numberInput_.maximum = limit;
    window_->setButtonState(4, amount != 0 ? 1 : 2);
    struct Press {
        int32_t input;
        uint32_t key, button;
    };
    // Input id, key value and button offset. Key 10 stands for the double zero in this table,
    // which has its own append call below.
    static constexpr Press kDigits[11] = {{53, 1, 0}, {54, 2, 1}, {55, 3, 2}, {56, 4, 3}, {57, 5, 4}, {58, 6, 5},
                                          {59, 7, 6}, {60, 8, 7}, {61, 9, 8}, {63, 0, 10}, {64, 10, 11}};
    for (const Press& p : kDigits) {
        if (input(p.input)) {
            key(p.key);
            digitSound(p.key == 10 ? numberInput_.appendDoubleZero(0) : numberInput_.appendDigit(p.key));
            window_->pressButton(firstButton + p.button, kKeyFrames);
        }
    }
    if (input(65)) {
        key(FrontEnd::KeyMaximum);
        digitSound(numberInput_.setValue(limit));
        window_->pressButton(firstButton + 12, kKeyFrames);
    }
    if (input(66)) {
        key(FrontEnd::KeyBackSpace);
        digitSound(numberInput_.deleteDigit());
        window_->pressButton(firstButton + 13, kKeyFrames);
    }
    if (input(67)) {
        key(FrontEnd::KeyClear);
        digitSound(numberInput_.setValue(0));
        window_->pressButton(firstButton + 14, kKeyFrames);
    }
    amount = numberInput_.value;
    if (input(48) || expired()) {
        key(FrontEnd::KeyCancel);
        sound("SE_MB_BACK");
        pressHeld(0);
        step_ = 2;
    } else if (input(50) && amount != 0) {
        key(FrontEnd::KeyOk);
        sound("SE_MB_OK");
        pressHeld(4);
        takeCredit();
        if (deposit) {
            // The limit was taken on the selection screen, so the amount is cut once more to the
            // credit as it is now.
            amount = std::min(amount, creditMedals());
            continueFlag_ = 0;
        } else {
            amount = std::min(amount, balance_);
        }
        step_ = 2;
    }
    window_->setNumber(firstNumber, amount);
    // Medals converted to credits, with the division first: at a rate of 20 a medal is 5 credits,
    // and 3 medals show 15.
    window_->setNumber(firstNumber + 1, amount * (100 / rate()));
    window_->setNumber(firstNumber + 2, balance_);
    window_->setNumber(firstNumber + 3, limit);
}

// Follows the number of medals the front end reports as moved and changes the credit display to
// match, without touching the stored credit. It ends when the reported number reaches the
// confirmed amount.
void MbWindow::countUpScreen(bool deposit)
{
    showCredit_ = 1;
    const uint32_t counted = parameter_.movedShown;
    const uint32_t target = deposit ? depositAmount_ : payAmount_;
    const uint32_t firstNumber = deposit ? 10 : 16;
    auto show = [&](uint32_t k) { deposit ? window_->showResult(k) : window_->showResultP(k); };
    if (step_ == 0) {
        show(0);
        countUpShown_ = counted;
        countUpHold_ = 0;
        step_ = 1;
    } else if (step_ == 1) {
        if (countUpHold_ > 0)
            --countUpHold_;
        // The hold leaves at least three updates between two sounds, so fast counting does not
        // restart the sound on each change.
        if (counted != countUpShown_ && countUpHold_ == 0) {
            sound("SE_MB_WIN");
            countUpShown_ = counted;
            countUpHold_ = 3;
        }
        if (counted >= target) {
            // Without an expiry date the other panel is used and the day, month and year are
            // hidden; for a deposit these are numbers 12, 13 and 14.
            if (frontEnd_ && frontEnd_->getExpiryTime() == ~uint64_t{0}) {
                show(2);
                for (uint32_t i = 2; i <= 4; ++i)
                    window_->setNumberVisible(firstNumber + i, false);
            } else {
                show(1);
            }
            step_ = 2;
        }
    }
    const uint32_t moved = counted * 100;
    // In hundredths of a medal. From 550, three medals leave 250 after a deposit or give 850 after
    // a pay. The test keeps the unsigned subtraction from wrapping below 0.
    creditHundredths_ = deposit ? (creditAtStart_ > moved ? creditAtStart_ - moved : 0) : creditAtStart_ + moved;
    creditCredits_ = creditHundredths_ / rate();
    window_->setNumber(firstNumber, counted);
    window_->setNumber(firstNumber + 1, parameter_.bankShown);
    window_->setNumber(firstNumber + 2, static_cast<uint32_t>(expiry_.tm_mday));
    window_->setNumber(firstNumber + 3, static_cast<uint32_t>(expiry_.tm_mon + 1));
    window_->setNumber(firstNumber + 4, static_cast<uint32_t>(expiry_.tm_year + 1900));
    window_->setNumber(firstNumber + 5, counted * 100 / rate());
}

// KeyOk is sent when the player has confirmed or the time is up, so the front end stays on its
// result until then. A deposit that leaves less than one medal shows a further message before
// that.
void MbWindow::resultScreen(bool deposit)
{
    showCredit_ = 0;
    const uint32_t firstNumber = deposit ? 10 : 16;
    if (step_ == 0) {
        deposit ? window_->showResult(3) : window_->showResultP(3);
        sound("SE_MB_END");
        window_->setButtonState(3, 1);
        arm(300);
        step_ = 1;
    } else if (step_ == 1 && (input(49) || expired())) {
        // Must come before the credit test below, because it notes the credit that is left over.
        if (deposit) {
            endStoredCardSession();
            window_->setButtonState(3, 2);
        }
        if (!deposit || creditMedals() >= 1) {
            key(FrontEnd::KeyOk);
            sound("SE_MB_OK");
            pressHeld(3);
            window_->setButtonState(3, 2);
            step_ = 3;
        } else {
            window_->setOperationStep(4);
            arm(300);
            step_ = 2;
        }
    } else if (step_ == 2 && (input(49) || expired())) {
        key(FrontEnd::KeyOk);
        sound("SE_MB_OK");
        pressHeld(3);
        window_->setButtonState(3, 2);
        step_ = 3;
    }
    window_->setNumber(firstNumber, parameter_.movedShown);
    window_->setNumber(firstNumber + 1, parameter_.bankShown);
    window_->setNumber(firstNumber + 2, static_cast<uint32_t>(expiry_.tm_mday));
    window_->setNumber(firstNumber + 3, static_cast<uint32_t>(expiry_.tm_mon + 1));
    window_->setNumber(firstNumber + 4, static_cast<uint32_t>(expiry_.tm_year + 1900));
}

// Serves modes 8, 9 and 14. Step 0 picks the picture, steps 1 and 2 wait for the player, and step
// 3 waits for the front end to leave.
void MbWindow::warningScreen(uint32_t frontEndMode)
{
    showCredit_ = 0;
    switch (step_) {
    case 0: {
        endStoredCardSession();
        // Moves a transfer still pending into the history and raises its error now, not at the
        // next start.
        reportInterruptedTransfer(context_);
        const int32_t m = warningMessage(frontEnd_ ? frontEnd_->getCode() : 0);
        if (m >= 0) {
            sound("SE_MB_NG");
            window_->showWarning(static_cast<uint32_t>(m));
            arm(300);
            step_ = 2;
        } else if (frontEndMode == 9) {
            key(FrontEnd::KeyWarningOk);
            step_ = 3;
        } else {
            window_->setOperationStep(0);
            arm(300);
            step_ = 1;
        }
        break;
    }
    case 1:
        if (input(49) || expired()) {
            key(FrontEnd::KeyWarningOk);
            sound("SE_MB_OK");
            pressHeld(1);
            window_->setButtonState(1, 2);
            step_ = 3;
        } else if (input(69)) {
            key(FrontEnd::KeyWarningOk);
            sound("SE_MB_OK");
            window_->setOperationStep(1);
            step_ = 3;
        }
        break;
    case 2:
        if (input(71) || expired()) {
            key(FrontEnd::KeyWarningOk);
            sound("SE_MB_OK");
            pressHeld(50);
            window_->setButtonState(50, 2);
            idleFrames_ = kIdleFrames;
            step_ = 3;
        }
        break;
    default:
        // Pressing again repeats the confirmation if the front end is still in this mode.
        if (input(71))
            key(FrontEnd::KeyWarningOk);
        break;
    }
}

// Closes the window once and returns true when the closing animation has ended. A window that is
// not shown also counts as done, so a session without an open window does not wait here.
bool MbWindow::endScreen()
{
    showCredit_ = 0;
    if (step_ == 0) {
        if (window_->isShown())
            window_->closeWindow();
        step_ = 1;
    }
    return window_->isPanelAnimationEnded(1) || !window_->isShown();
}

}  // namespace app
