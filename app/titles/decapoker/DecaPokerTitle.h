// Deca poker as the family's modes and its own game modes see it: names, bookings, game operations and screen hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "cabinet/SlotCabinetLive.h"
#include "decapoker/ObjectAccessDCP.h"
#include "framework/slot/TitleFamily.h"

namespace app {

class GameLogicDCP;
struct DecaPokerBlocks;

class DecaPokerTitle final : public FamilyTitle {
public:
    DecaPokerTitle();
    ~DecaPokerTitle() override;

    SlotCabinet& cabinet() override { return cabinet_; }
    // The card game's deal and judge take the places of the slot flow's spin and feature.
    const char* modeName(SlotMode mode) const override;
    const char* const* playScenes() const override;
    const char* const* advertScenes() const override;
    const FamilyRow& familyRow() const override;
    void refreshObjects() override { objects_.findObjects(); }

    void prepareBetValues() override;
    void setupDemoPresets() override;
    void restoreLastGame() override;

    void recordAttendantPay(std::uint8_t cause, std::uint32_t amountHundredths) override;
    void completeAttendantPay() override;
    void showMessage(std::uint32_t id, std::uint32_t a = 0, std::uint32_t b = 0) override;
    bool playLogo() override;
    DisplayState logoState() override;
    void stopLogo() override;

    // The table: the background in the band of the recent payout, the bet boxes at the bet, the
    // cards (hands 2 to 10 face up when revealed).
    void showTable(bool revealed = true);
    // The deal of hand 1 at a deal speed (0..2), its hint card turned last when the hand set has one;
    // false when the card table is absent or not ready (the modes then wait the nominal frames).
    bool dealTable(std::uint32_t speed);
    bool isHandDealt(std::uint32_t hand);
    // Hand 1's dealt win marked on its cards; the held small cards raised until the draw.
    void showDealtCards(const std::uint32_t marks[5]);
    // The judge's table: the unheld cards of hand 1 turned down, the holds marked as drawn.
    void showDrawTable(std::uint32_t speed);
    // A hand's unheld cards turned card by card (all at once with `now`); false as dealTable.
    bool drawHand(std::uint32_t hand, bool now);
    // A hand turned face up in the judge: its win frame, its banner, its class in the hit list and lit in
    // the pay table; a hand of tier 2 or more lifted onto the high layer with its banner (and hand 1's bet
    // box) until dropHand.
    void announceHand(std::uint32_t hand);
    void dropHand(std::uint32_t hand);
    // The card action at the end of a game (level 1 or 2): hand 1 lifted with its class and the game's
    // hit list on the high layer, until endCardAction.
    void showCardAction(std::uint32_t level);
    void endCardAction();
    // The banners' wins and both pay tables at a bet per hand (the demonstration's is the maximum).
    void showAtBet(std::uint32_t bet);
    // Hand 1's dealt class over it, until a hold changes or the draw.
    void showDealtClass();
    void hideDealtClass();
    // The double-up panel: opened at the stage (with its opening the first time, else as it stood) with the
    // stake, twice the stake, the entering win and the credits kept; a choice lit; a try's cards (the dealer's
    // alone, or all with the pick raised) and the dealer's face; a try's result (2 win, 1 push, 0 lose);
    // closed with the table shown again.
    void openDoubleUpPanel(bool first);
    // A later offer: the panel as the last try left it, the try's cards all face up, the dealer's face
    // and the try's WIN or PUSH at rest.
    void showLaterDoubleUpOffer();
    // The first offer, entered from the judge or resumed after a power cut: the judged game again.
    void showFirstDoubleUpOffer();
    // The pick and the reveal after a power cut: the panel as the offer left it.
    void resumeDoubleUpPanel();
    // The table's backdrop in the payout band's look.
    void showBackdrop();
    void highlightDoubleUpChoice(bool half);
    // A later offer's choice lit as it opens.
    void showDoubleUpChoiceLit();
    // The try's deal: the dealer's card face up with its mark, the four face down; then the four marked
    // to choose from.
    void showDoubleUpDeal();
    void showDoubleUpChoices();
    // The pick turned, then the three others, 2 frames apart.
    void revealDoubleUpPick();
    void revealDoubleUpOthers();
    void showDoubleUpResult(std::uint32_t judged);
    void closeDoubleUpPanel();
    // The panel's opening or closing has ended: the stage waits on it, not on a frame count. True when
    // nothing moves the panel (a close of a panel never opened) or there is no panel.
    bool isDoubleUpPanelSettled() const;
    // The schedule choice's panel: opened, a schedule chosen (0, 1), or closed.
    void openChoicePanel();
    void chooseOnPanel(std::uint32_t schedule);
    void closeChoicePanel();

    // The running program's Deca poker core and blocks; null when Deca poker is not the built
    // title, or on an upper screen (money is the main screen's).
    static GameLogicDCP* core();
    static std::optional<DecaPokerBlocks> blocks(); // references into the backup, made on the stack
    ObjectAccessDCP& objects() { return objects_; }

    // The game (DecaPokerOperations.h over the program's core and blocks; the forced-outcome
    // files "deal" and "draw" are read here, only where the seam allows them).
    bool placeBet(std::uint32_t betPerHand);
    void startGame();
    void commitDraw();
    bool isDrawn();
    std::uint32_t judgeGame();
    void toggleHold(std::uint32_t position);
    // What a hold or release shows and sounds (the demonstration holds without storing).
    void showHoldChange(std::uint32_t position, bool held);
    // The holds a resumed game had before the cut, shown as held once hand 1 is dealt again.
    void showStoredHolds();
    // Game end: the schedule's meters, the double-up's, then the family booking; false when this
    // game was already booked before a power cut.
    bool recordGameEnd(bool attendant, std::uint32_t win);
    // After at least one double-up try: its meters, and its stake and banked credits as block 0's win.
    void closeDoubleUp();
    const char* afterWinMode(bool exceedsCreditLimit);
    // The double-up over the title's common record (the forced-outcome file "dup": the try's five
    // cards, the dealer's first).
    std::uint32_t dupStake();
    std::uint32_t dupBanked();
    std::uint32_t dupEnteredWin(); // the game win the double-up began with
    std::uint32_t dupTries();
    void startDoubleUpTry(bool half);
    bool chooseDoubleUpCard(std::uint32_t position);
    // 2 win, 1 push, 0 lose, for the pick stored in the common record.
    std::uint32_t judgeDoubleUp();
    void settleDoubleUpTry();
    void playSound(std::uint32_t id);
    void stopSound(std::uint32_t id);
    bool isSoundPlaying(std::uint32_t id);

private:
    // The banners, hit list and pay table of a new game: cleared, at the bet.
    void clearJudged();
    // Every schedule's banners, list and table at the bet, only the one in play shown; judged: the game's
    // classes shown at rest.
    void showJudged(bool judged);
    // Nothing lifted: the high layer's hands, banners, list and hand 1's bet box hidden.
    void clearHighLayer();
    // After a try: all five cards face up, the dealer's and the pick marked.
    void showLastDoubleUpDeal();

    SlotCabinetLive cabinet_;
    ObjectAccessDCP objects_;
};

} // namespace app
