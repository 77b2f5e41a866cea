// NETWORK TEST: the card-server check and the medal-bank chain (name, reachability, link), one step a frame.
#pragma once

#include <cstdint>

#include "testmenu/OPM_Menu.h"

namespace app {

class OPM_NetworkTest : public OPM_Menu {
public:
    enum Status : std::uint32_t { None = 0, Check = 1, NotAvailable = 2, Good = 3, Bad = 4 };
    enum Row : std::uint32_t { Pluma = 0, Dns, Connection, Communication, kRows };
    enum State : std::int32_t { Idle = 0, CardServer = 5, MedalBankDns = 6, MedalBankConnect = 7, MedalBankLink = 8,
                                MedalBankDone = 9, CardServerDone = 10 };
    static constexpr std::uint32_t kTimeoutFrames = 300, kBlinkFrames = 30;

    explicit OPM_NetworkTest(OPM_Cabinet& cabinet);
    void onTick(std::uint32_t word) override;
    void onEnter() override;
    void refreshRows();

    std::uint32_t status(Row row) const { return status_[row]; }
    std::int32_t state() const { return state_; }

private:
    void step(std::uint32_t word);
    void setChainRunning(bool running);
    void enterState(std::int32_t state);

    std::int32_t state_ = Idle;
    std::int32_t previousState_ = Idle;
    std::uint32_t frames_ = 0;
    std::uint32_t blink_ = 0;
    std::uint32_t status_[kRows] = {NotAvailable, NotAvailable, NotAvailable, NotAvailable};
};

} // namespace app
