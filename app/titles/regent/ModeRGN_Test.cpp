// Regent's title test: a deal on a core of the mode's own, every hand face up, the revolution switched by a key.
#include "regent/RegentModes.h"

#include "cabinet/SystemClock.h"
#include "regent/GameLogicRGN.h"
#include "regent/ObjectRGN_Card.h"
#include "regent/RegentCpu.h"
#include "regent/RegentTable.h"

namespace app {

namespace {
// The test page's keys: the computer hands' faces, the revolution.
constexpr std::int32_t kDisplaySwitch = 168, kRevolution = 169;
} // namespace

ModeRGN_Test::ModeRGN_Test()
    : RegentFlowMode(1, 2), core_(std::make_unique<GameLogicRGN>(std::uint32_t(getCurrentTime()), 3)), stage_(rgn())
{
}

ModeRGN_Test::~ModeRGN_Test() = default;

const RegentTable& ModeRGN_Test::table() const { return core_->table(); }

void ModeRGN_Test::analyse()
{
    RegentTable& t = core_->table();
    for (std::uint32_t seat = 0; seat < RegentTable::kSeats; ++seat)
        core_->cpu().analyseHand(t, t.hand(seat), seat);
    stage_.refreshTable();
}

void ModeRGN_Test::update()
{
    if (!dealt_)
        rgn().refreshObjects();
    ObjectRGN_Card* cards = rgn().objects().card();
    if (!dealt_) {
        dealt_ = true;
        displaySwitch_ = true;
        core_->dealRegentRound();
        stage_.fill(&core_->table());
        if (cards) {
            cards->setCardsShown(true);
            cards->revealHand();
        }
        analyse();
    } else if (hit(kDisplaySwitch)) {
        displaySwitch_ = !displaySwitch_;
        analyse();
    } else if (hit(kRevolution)) {
        RegentTable& t = core_->table();
        t.setRevolution(!t.revolution());
        t.rebuildHands();
        analyse();
    }
    if (cards)
        cards->setDebugView(displaySwitch_);
    finishFrame();
}

} // namespace app
