// NETWORK TEST: the page starts the checks, polls them once a frame and applies its own time-outs.
#include "testmenu/OPM_NetworkTest.h"

#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_Devices.h"

namespace app {

namespace {
constexpr std::uint32_t kDecide = 1u << 5;
constexpr const char* kStatusRows[] = {"LINE 5", "LINE 7", "LINE 8", "LINE 9"};
} // namespace

OPM_NetworkTest::OPM_NetworkTest(OPM_Cabinet& cabinet) : OPM_Menu(cabinet)
{
    title().setLabel(std::uint32_t(2800));
    exitItem().setLabel(std::uint32_t(103));
    addStringItemById("LINE 5", 2805, std::wstring());
    addStringItemById("BLANK-1", 102, std::wstring());
    addCursorStringItemById("TEST1", 2814, std::wstring());
    addStringItemById("BLANK-2", 102, std::wstring());
    addStringItemById("LINE 6", 2806, std::wstring());
    addStringItemById("LINE 7", 2807, std::wstring());
    addStringItemById("LINE 8", 2808, std::wstring());
    addStringItemById("LINE 9", 2809, std::wstring());
    addStringItemById("BLANK-3", 102, std::wstring());
    addCursorStringItemById("TEST2", 2814, std::wstring());
    addStringItemById("BLANK-4", 102, std::wstring());
    addGuideItem("GUIDE ITEM", 104, 105, 0);
}

void OPM_NetworkTest::onEnter()
{
    OPM_Menu::onEnter();
    refreshRows();
    cabinet().setGuidePattern(4);
    for (auto& s : status_)
        s = NotAvailable;
    state_ = previousState_ = Idle;
    frames_ = blink_ = 0;
    setChainRunning(false); // a chain cut short by leaving the page does not go on
}

void OPM_NetworkTest::refreshRows()
{
    for (std::uint32_t r = 0; r < kRows; ++r) {
        const char* text = "";
        switch (status_[r]) {
        case Check:
            text = blink_ < kBlinkFrames / 2 ? "CHECK" : "";
            break;
        case NotAvailable:
            text = "N/A";
            break;
        case Good:
            text = "GOOD";
            break;
        case Bad:
            text = "BAD";
            break;
        default:
            break;
        }
        static_cast<OpmStringItem*>(itemNamed(kStatusRows[r]))->setValue(std::string(text));
    }
}

void OPM_NetworkTest::setChainRunning(bool running)
{
    for (const char* name : {"TEST1", "TEST2", "EXIT"})
        itemNamed(name)->setDisabled(running ? 1 : 0);
}

void OPM_NetworkTest::enterState(std::int32_t state)
{
    state_ = state;
    frames_ = 0;
}

void OPM_NetworkTest::step(std::uint32_t word)
{
    OPM_Devices& d = cabinet().devices();
    const bool timedOut = frames_ >= kTimeoutFrames;
    switch (state_) {
    case Idle: {
        if (!(word & kDecide))
            return;
        const std::int32_t cursor = getCursorIndex();
        const bool first = cursor == findItem("TEST1");
        if (!first && cursor != findItem("TEST2"))
            return;
        frames_ = blink_ = 0;
        setChainRunning(true);
        if (first) {
            status_[Pluma] = NotAvailable;
            enterState(CardServer);
        } else {
            status_[Dns] = status_[Connection] = status_[Communication] = NotAvailable;
            enterState(MedalBankDns);
        }
        return;
    }
    case CardServer:
        status_[Pluma] = Check;
        if (d.isCardServerCheckPassed()) {
            status_[Pluma] = Good;
            enterState(CardServerDone);
        } else if (timedOut) {
            status_[Pluma] = Bad;
            enterState(CardServerDone);
        } else {
            ++frames_;
        }
        return;
    case MedalBankDns:
    case MedalBankConnect: {
        const bool dns = state_ == MedalBankDns;
        const Row row = dns ? Dns : Connection;
        if (frames_ == 0)
            dns ? d.startMedalBankDnsQuery() : d.startMedalBankConnectCheck();
        status_[row] = Check;
        if ((dns ? d.medalBankDnsStatus() : d.medalBankConnectStatus()) == 1) {
            status_[row] = Good;
            enterState(dns ? MedalBankConnect : MedalBankLink);
        } else if (timedOut) {
            status_[row] = Bad;
            enterState(MedalBankDone);
        } else {
            ++frames_;
        }
        return;
    }
    case MedalBankLink:
        status_[Communication] = Check;
        if (frames_ == 0) {
            d.requestMedalBankLinkCheck();
            frames_ = 1;
            return;
        }
        switch (d.medalBankLinkCheckResult()) {
        case 1: // pending: the manager has its own time-out
            return;
        case 2:
            status_[Communication] = Good;
            break;
        default:
            status_[Communication] = Bad;
            break;
        }
        enterState(MedalBankDone);
        return;
    case MedalBankDone:
    case CardServerDone:
        enterState(Idle);
        setChainRunning(false);
        return;
    default:
        enterState(Idle);
        return;
    }
}

void OPM_NetworkTest::onTick(std::uint32_t word)
{
    OpmMenu::onTick(word);
    step(word);
    refreshRows();
    if (state_ != previousState_)
        blink_ = 0;
    blink_ = (blink_ + 1) % kBlinkFrames;
    previousState_ = state_;
}

} // namespace app
