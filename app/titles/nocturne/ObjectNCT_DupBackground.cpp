// Nocturne's double-up board around the reels: the board with its pick markers, the credit panel, its four numbers and the two dealers.
#include "nocturne/ObjectNCT_DupBackground.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

namespace {
// Board tracks.
constexpr std::uint32_t kOpen = 0, kReveal = 1, kIdle = 2, kFirstChoice = 3, kLooping = 6, kClose = 7;
// Credit panel banks: opening, idle, closing; the wins of number 0 (3, 4, 5) and number 2 (6, 7, 8).
constexpr std::int32_t kPanelOpen = 0, kPanelIdle = 1, kPanelClose = 2, kStakeWin = 3, kDoubleWin = 6;
// These are tracks of the number handles, not of the board: 7 blinks number 0 and 8 blinks number
// 2. The board's own track 7 is its closing.
constexpr std::uint32_t kStakeBlink = 7, kDoubleBlink = 8;
constexpr std::uint32_t kBoardDigits = 7;
// Number i sits on the locator's cast 2 + i, so the four numbers use casts 2 to 5.
constexpr std::int32_t kFirstNumberCast = 2;
// The dealers' (intro, loop) banks by the dealer reel's symbol; -1 where that dealer is not shown.
struct DealerBanks {
    std::int32_t intro, loop;
};
// Indexed by symbol 0 to 8. From symbol 1 up the intro is 8 - symbol and the loop 16 - symbol, so
// symbol 3 gives 5 and 13. The -1 pair must never reach a control, because the casts to unsigned
// would turn it into a huge bank number.
constexpr DealerBanks kDealer01[9] = {{-1, -1}, {7, 15}, {6, 14}, {5, 13}, {4, 12}, {3, 11}, {2, 10}, {1, 9}, {0, 8}};
// From symbol 1 up the intro is 7 - symbol and the loop 14 - symbol, so symbol 3 gives 4 and 11.
// Symbol 0 shares the banks of symbol 1.
constexpr DealerBanks kDealer02[9] = {{6, 13}, {6, 13}, {5, 12}, {4, 11}, {3, 10}, {2, 9}, {1, 8}, {0, 7}, {-1, -1}};
// The rest bank follows the last loop bank of its dealer: 15 for the first, 13 for the second.
constexpr std::int32_t kDealer01Rest = 16, kDealer02Rest = 14;

// Plays the bank once from its first frame. Visibility is left as it was, so a hidden dealer stays
// hidden.
void restDealer(glb::MicaHandle& dealer, std::int32_t bank)
{
    dealer.stop();
    dealer.setLoop(false);
    dealer.setAnime(bank);
    dealer.setFrame(0.0f);
    dealer.play();
}
} // namespace

ObjectNCT_DupBackground::ObjectNCT_DupBackground() = default;
ObjectNCT_DupBackground::~ObjectNCT_DupBackground() = default;

bool ObjectNCT_DupBackground::load()
{
    board_ = std::make_unique<MultiFrameMicaHandle>();
    loadNocturneMica(*board_, NocturneSet::DoubleUp, "background");
    panel_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*panel_, NocturneSet::DoubleUp, "Credit");
    for (auto& n : numbers_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*n, NocturneSet::DoubleUp, "Num_01");
    }
    locator_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*locator_, NocturneSet::DoubleUp, "Num_01_pos");
    dealer01_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*dealer01_, NocturneSet::DoubleUp, "dealer_01");
    dealer02_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*dealer02_, NocturneSet::DoubleUp, "dealer_02");
    track_ = kIdle;
    return true;
}

bool ObjectNCT_DupBackground::isReady()
{
    // load() creates the handles together and release() drops them together, so a null test on the
    // board alone covers the others.
    if (!board_ || !board_->isReady() || !panel_->isReady() || !locator_->isReady() || !dealer01_->isReady() ||
        !dealer02_->isReady())
        return false;
    for (auto& n : numbers_)
        if (!n->isReady())
            return false;
    return true;
}

void ObjectNCT_DupBackground::onStart()
{
    board_->selectTrack(kIdle);
    // The reveal, idle and looping tracks repeat. The opening, the three choices and the closing
    // run once, which lets update() see the opening or closing end.
    for (std::uint32_t t : {1u, 2u, 6u})
        board_->setTrackLoop(t, true);
    for (std::uint32_t t : {0u, 3u, 4u, 5u, 7u})
        board_->setTrackLoop(t, false);
    panel_->setVisible(false);
    dealer01_->setVisible(false);
    dealer02_->setVisible(false);
    for (auto& n : numbers_) {
        n->setupFromScene();
        n->setDigitCount(kBoardDigits);
        n->setValueImmediate(0);
    }
    control01_.setHandle(nullptr);
    control02_.setHandle(nullptr);
    visible_ = opening_ = closing_ = false;
}

bool ObjectNCT_DupBackground::release()
{
    board_.reset();
    panel_.reset();
    for (auto& n : numbers_)
        n.reset();
    locator_.reset();
    dealer01_.reset();
    dealer02_.reset();
    // The controls were given the dealers' addresses, so they are cleared too and keep no pointer
    // to a destroyed handle.
    control01_.setHandle(nullptr);
    control02_.setHandle(nullptr);
    return true;
}

// Shows the board at once in its idle state, without the opening. Any flag other than 1 hides it,
// but the tracks and banks go back to idle in both cases.
void ObjectNCT_DupBackground::showBoard(std::int32_t flag)
{
    const bool on = flag == 1;
    visible_ = on;
    board_->setVisible(on);
    locator_->setVisible(on);
    panel_->setVisible(on);
    playTrackFrom(*board_, kIdle, true);
    playBank(*locator_, kPanelIdle, true);
    playBank(*panel_, kPanelIdle, true);
    track_ = kIdle;
    panelBank_ = kPanelIdle;
}

// Flag 1 opens and any other value closes. Both only start the animation; update() notices its end
// through track_ and then clears opening_ or closing_.
void ObjectNCT_DupBackground::openCloseBoard(std::int32_t flag)
{
    if (flag == 1) {
        track_ = kOpen;
        opening_ = true;
        closing_ = false;
        panelBank_ = kPanelOpen;
        // A new round starts without dealers; showDealers() or showDealersLooping() brings them
        // back.
        dealer01_->setVisible(false);
        dealer02_->setVisible(false);
        control01_.setHandle(nullptr);
        control02_.setHandle(nullptr);
    } else {
        track_ = kClose;
        closing_ = true;
        opening_ = false;
        // On closing, the dealers go to their rest bank but are not hidden, so they are drawn
        // until the board itself disappears.
        resetDealers();
        panelBank_ = kPanelClose;
    }
    playTrackFrom(*board_, track_, false);
    // This stays true during the closing as well, or draw() would cut the animation off; update()
    // clears it when the closing track has ended.
    visible_ = true;
    board_->setVisible(true);
    panel_->setVisible(true);
    playBank(*panel_, panelBank_, false);
    locator_->setVisible(true);
    playBank(*locator_, flag == 1 ? kPanelOpen : kPanelClose, false);
}

// Answers for the track in track_. showChoice() does not store its track there, so this does not
// report the end of a choice.
bool ObjectNCT_DupBackground::isBoardTrackEnded() const { return board_->isTrackEnded(track_); }

void ObjectNCT_DupBackground::playRevealTrack()
{
    track_ = kReveal;
    playTrackFrom(*board_, kReveal, true);
}

// Idle is stopped along with the reveal and put back to frame 0, so the board returns to the start
// of idle and not to wherever that track had got to.
void ObjectNCT_DupBackground::stopRevealTrack()
{
    board_->stopTrack(kReveal);
    board_->stopTrack(kIdle);
    track_ = kIdle;
    board_->selectTrack(kIdle);
    board_->setTrackFrame(kIdle, 0.0f);
}

// Choices 0 to 2 play tracks 3 to 5, so choice 1 plays track 4. Other values are ignored, since 3
// would already reach the looping track.
void ObjectNCT_DupBackground::showChoice(std::int32_t choice)
{
    if (choice < 0 || choice > 2)
        return;
    board_->stopTrack(kReveal);
    board_->setTrackFrame(kIdle, 0.0f);
    playTrackFrom(*board_, kFirstChoice + std::uint32_t(choice), false);
}

// Lights the panel and blinks the winning number. Number 0 starts panel bank 3 and blink track 7,
// number 2 starts bank 6 and track 8; the other numbers have no win banks and are ignored.
void ObjectNCT_DupBackground::showResult(std::int32_t number)
{
    if (number != 0 && number != 2)
        return;
    const std::int32_t bank = number == 0 ? kStakeWin : kDoubleWin;
    blinkTrack_ = number == 0 ? kStakeBlink : kDoubleBlink;
    // A repeated call during the light-up must not restart it. Once update() has moved the panel
    // on to the loop, the banks differ and a new call starts the light-up again.
    if (bank == panelBank_)
        return;
    panelBank_ = bank;
    playBank(*panel_, bank, false);
    ObjNumberMicaHandle& lit = *numbers_[number];
    lit.setTrackFrame(blinkTrack_, 0.0f);
    lit.setTrackLoop(blinkTrack_, true);
    lit.playTrack(blinkTrack_);
    // 2 - number swaps 0 and 2, so the blink of an earlier result on the opposite number ends
    // here.
    ObjNumberMicaHandle& other = *numbers_[2 - number];
    const std::uint32_t otherBlink = number == 0 ? kDoubleBlink : kStakeBlink;
    other.stopTrack(otherBlink);
    other.setTrackFrame(otherBlink, 0.0f);
}

void ObjectNCT_DupBackground::endResult()
{
    // A looping win bank goes on to its end: 4 to 5, or 7 to 8. update() does not advance 5 or 8,
    // so the panel stays there until another call changes it.
    if (panelBank_ == kStakeWin + 1 || panelBank_ == kDoubleWin + 1) {
        ++panelBank_;
        playBank(*panel_, panelBank_, false);
    }
    // blinkTrack_ still names the track of the last showResult(). It is stopped on all four
    // numbers, so there is no need to know which one was blinking.
    for (auto& n : numbers_) {
        n->stopTrack(blinkTrack_);
        n->setTrackFrame(blinkTrack_, 0.0f);
    }
}

void ObjectNCT_DupBackground::setBoardNumber(std::int32_t i, std::uint32_t value)
{
    if (i >= 0 && i < kNumbers)
        numbers_[i]->setValueImmediate(value);
}

// Plays the intro of each dealer the symbol has and queues its loop behind it. Symbol 3 runs banks
// 5 then 13 on the first dealer and 4 then 11 on the second; symbol 0 has just the second dealer
// and symbol 8 just the first. A dealer the symbol lacks is not hidden here.
void ObjectNCT_DupBackground::showDealers(std::uint32_t symbol)
{
    if (symbol >= 9)
        return;
    const auto show = [](glb::MicaHandle& dealer, MicaAnimeControl& control, const DealerBanks& banks) {
        dealer.setVisible(true);
        control.setHandle(&dealer);
        control.play(std::uint32_t(banks.intro), 0.0f, false, false);
        control.playNext(std::uint32_t(banks.loop), true, false);
    };
    if (symbol > 0)
        show(*dealer01_, control01_, kDealer01[symbol]);
    if (symbol < 8)
        show(*dealer02_, control02_, kDealer02[symbol]);
}

void ObjectNCT_DupBackground::showDealersLooping(std::uint32_t symbol)
{
    if (symbol >= 9)
        return;
    const auto show = [](glb::MicaHandle& dealer, MicaAnimeControl& control, const DealerBanks& banks) {
        dealer.setVisible(true);
        control.setHandle(&dealer);
        control.play(std::uint32_t(banks.loop), 0.0f, true, false);
    };
    if (symbol > 0)
        show(*dealer01_, control01_, kDealer01[symbol]);
    if (symbol < 8)
        show(*dealer02_, control02_, kDealer02[symbol]);
}

void ObjectNCT_DupBackground::resetDealers()
{
    // The controls let go first, so a queued loop cannot replace the rest bank in a later
    // update().
    control01_.setHandle(nullptr);
    control02_.setHandle(nullptr);
    restDealer(*dealer01_, kDealer01Rest);
    restDealer(*dealer02_, kDealer02Rest);
}

ObjNumberMicaHandle* ObjectNCT_DupBackground::number(std::int32_t i) const
{
    return i >= 0 && i < kNumbers ? numbers_[i].get() : nullptr;
}

void ObjectNCT_DupBackground::update()
{
    // The board disappears only after its closing track has run out, and isClosing() turns false
    // in the same call.
    if (closing_ && board_->isTrackEnded(track_)) {
        visible_ = false;
        closing_ = false;
    }
    if (opening_ && board_->isTrackEnded(track_))
        opening_ = false;
    control01_.update();
    control02_.update();
    for (std::int32_t i = 0; i < kNumbers; ++i) {
        float m[12];
        // The matrices are read before the locator's own update below, so the numbers follow the
        // pose it had before this step.
        locator_->getCastMatrix(m, 0, kFirstNumberCast + i);
        numbers_[i]->setMatrix(m);
    }
    board_->applyAllTracks();
    board_->update();
    panel_->update();
    // The win banks move on from their light-up to their loop.
    if (panel_->isEnd() && (panelBank_ == kPanelOpen || panelBank_ == kStakeWin || panelBank_ == kDoubleWin)) {
        // The loop bank directly follows its light-up: 0 goes to 1, 3 to 4 and 6 to 7. Changing
        // the bank order would break this step and the one in endResult().
        ++panelBank_;
        playBank(*panel_, panelBank_, true);
    }
    locator_->update();
    dealer01_->update();
    dealer02_->update();
    // Each win number applies its own blink track, before the common update below. Numbers 1 and 3
    // do not blink.
    numbers_[0]->applyTrack(kStakeBlink);
    numbers_[2]->applyTrack(kDoubleBlink);
    for (auto& n : numbers_)
        n->update();
}

void ObjectNCT_DupBackground::draw(glb::SceneHandle* scene)
{
    if (!visible_)
        return;
    board_->draw(scene);
    panel_->draw(scene);
    for (auto& n : numbers_)
        n->draw(scene);
    if (dealer01_->isVisible())
        dealer01_->draw(scene);
    if (dealer02_->isVisible())
        dealer02_->draw(scene);
}

} // namespace app
