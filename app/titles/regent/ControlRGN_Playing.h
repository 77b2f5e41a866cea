// Regent's play controller: one game on the screen, from the deal to the winner, against the three computer seats.
#pragma once

#include <cstdint>

#include "regent/RegentArt.h"

namespace app {

class GameLogicRGN;

// What the controller shows and sounds. The title's objects answer it; a test or the
// demonstration may leave any of it empty.
class RegentStage {
public:
    virtual ~RegentStage() = default;
    virtual void playCue(std::uint32_t id) { (void)id; }
    // A computer seat's remark by message number 0..13.
    virtual void remark(std::uint32_t seat, std::uint32_t message) { (void)seat, (void)message; }
    virtual void showPlayerPose(std::uint32_t pose, bool regal) { (void)pose, (void)regal; }
    // The forbidden-finish message: 0 eights, 1 twos, 2 the joker.
    virtual void showForbiddenFinish(std::uint32_t which) { (void)which; }
    // The table changed (a play, a pass, a trick closed, the exchange): the displays read it again.
    virtual void refreshTable() {}
    // The deal: the card backs fly in; then the player's cards open.
    virtual void dealStarted() {}
    virtual void cardsOpened() {}
    virtual void setPlayEnabled(bool on) { (void)on; }
    // The player's selection changed: selected[i] for the cards of the sorted hand.
    virtual void showSelection(const bool* selected, std::uint32_t count) { (void)selected, (void)count; }
    // A new round on the table: the last round's seat marks, hints and titles go.
    virtual void resetMarks() {}
    // A seat passed (its PASS mark); the trick closed (every PASS mark goes).
    virtual void showPass(std::uint32_t seat) { (void)seat; }
    virtual void clearPasses() {}
    // A seat's play left it `left` cards.
    virtual void showCardsLeft(std::uint32_t seat, std::uint32_t left) { (void)seat, (void)left; }
    // The start hints: a card of a run of the player's hand, the chance message 0..1 over the
    // first card of a four- or five-card group; closed when the player first moves.
    virtual void markCard(std::uint32_t slot) { (void)slot; }
    virtual void showChanceMessage(std::uint32_t index, std::uint32_t slot) { (void)index, (void)slot; }
    virtual void closeChanceMessages() {}
    // A card of the player's hand that cannot be chosen rests still; the card the exchange brought flashes.
    virtual void setCardStill(std::uint32_t slot) { (void)slot; }
    virtual void flashCard(std::uint32_t slot) { (void)slot; }
    // The round is a JOKER CHANCE round; the player won the joker (its effect).
    virtual void showJokerChance() {}
    virtual void showJokerAward() {}
    // The start player, from a frame of the announcement (130: the roulette cut short).
    virtual void showStartPlayer(std::uint32_t seat, std::uint32_t frame) { (void)seat, (void)frame; }
    // The exchange with the partner seat 1..3: the card given and the one received.
    virtual void showExchange(std::uint32_t partner, std::uint8_t given, std::uint8_t received)
    {
        (void)partner, (void)given, (void)received;
    }
    // The player played (selection: from chosen cards, not the automatic play) or passed.
    virtual void playerPlayed(bool selection) { (void)selection; }
    virtual void playerPassed() {}
    // The dead-card warning shown and taken down.
    virtual void showWarning(bool on) { (void)on; }
    // A computer seat won the game (the game mode shows it).
    virtual void showGameOver(std::uint32_t seat) { (void)seat; }
    // A seat played: the play flies onto the table from the seat's side.
    virtual void cardsPlayed(std::uint32_t seat) { (void)seat; }
    // A seat's special play: 0 a revolution, 1 an anti-revolution, 2 an eight-cut.
    virtual void showSpecialPlay(std::uint32_t seat, std::uint32_t kind) { (void)seat, (void)kind; }
    // The deal's card index 0..8 goes to each computer seat.
    virtual void dealCard(std::uint32_t index) { (void)index; }
    // Which cards of the player's hand can take part in a valid play, after every move.
    virtual void showPlayable(const bool* playable, std::uint32_t count) { (void)playable, (void)count; }
    // The seat that leads after the exchange.
    virtual void showLeader(std::uint32_t seat) { (void)seat; }
    // A seat went out: the music steps back.
    virtual void lowerMusic() {}
    // The player's turn begins: the play/pass button and its caption at their idle.
    virtual void playerTurn() {}
    // A game resumed from the backup: the deal's backs go, the table's displays stand as they are.
    virtual void resumed() {}
    // The play button is put away: a new round, or a game that is decided.
    virtual void hideButton() {}
    // The player's played cards (slots of the hand before the play) leave the hand; the hand
    // closes up once the play's display is over.
    virtual void playOutCards(const bool* slots, std::uint32_t count) { (void)slots, (void)count; }
    virtual void handSettled() {}
};

class ControlRGN_Playing {
public:
    // Frame counts are 60ths of a second; the cabinet's frame is two of them (update runs two).
    static constexpr std::uint32_t kTicksPerFrame = kRegentTicksPerFrame;
    static constexpr std::uint32_t kCards = 10;
    // The state of the dead-card warning.
    static constexpr std::uint32_t kWarningState = 14;

    // speedChoice: the common block's play speed 0..2.
    ControlRGN_Playing(GameLogicRGN& core, std::uint32_t speedChoice, RegentStage* stage = nullptr);
    virtual ~ControlRGN_Playing();
    ControlRGN_Playing(const ControlRGN_Playing&) = delete;
    ControlRGN_Playing& operator=(const ControlRGN_Playing&) = delete;

    void startRound(std::uint32_t level, std::uint32_t jokers, std::uint32_t startSeat, bool logMoves);
    void resumeRound(std::uint32_t level, std::uint32_t jokers, std::uint32_t startSeat, std::uint8_t given,
                     std::uint8_t received, bool logMoves);
    // A game restored after a seat went out: the table as the last play left it, the game decided.
    void resumeDecided(std::uint32_t level, std::uint32_t jokers, std::uint32_t startSeat, bool logMoves);
    // One cabinet frame.
    void update();

    // The player's inputs.
    void toggleCard(std::uint32_t index);
    void playSelection();
    void passOrClear();
    void autoPlay();
    void confirmExchange();
    void autoPickSingle();
    void skipAnimation();
    void clearSelection();
    // Debug steps of the player's turn: the player's last move (and every move since) taken back,
    // or one move played for the player.
    void debugUndo();
    void debugAdvance() { autoPlay(); }

    bool idle() const { return state_ == 0; }
    bool finished() const { return finished_; }
    bool skippable() const { return skippable_; }
    bool exchangeSelect() const { return exchangeSelect_; }
    bool anySelected() const;
    bool noPlayPossible() const { return !anyPlayable_; }
    bool jokerAwarded() const { return jokerAwarded_; }
    // Every remark fires (the debug chatter).
    void setDebugChatter(bool on) { chatter_ = on; }
    std::uint32_t state() const { return state_; }
    bool selected(std::uint32_t i) const { return i < kCards && selected_[i]; }
    bool playable(std::uint32_t i) const { return i < kCards && playable_[i]; }
    // Check of the current selection: 0 playable, 1..4 refused by the table, 5 dead-card
    // warning, 6..8 forbidden finish with eights, twos or the joker.
    int checkSelection() const;

private:
    void tick();
    void enter(std::uint32_t state);
    void nextMove();
    void afterPlay(std::uint32_t seat);
    void afterPlayerPlay(std::uint32_t cardCount);
    void cue(std::uint32_t id);
    bool maybeRemark(std::uint32_t seat, std::uint32_t column, std::uint32_t message);
    void refreshPlayable();
    void updatePlayButton();
    std::uint32_t selection(std::uint8_t* codes) const;
    std::uint32_t partner() const { return startSeat_ >= 1 && startSeat_ <= 3 ? startSeat_ : 1; }
    bool playerHoldsJoker() const;
    void log();
    void played(std::uint32_t seat);
    void passed(std::uint32_t seat);
    void showHints();
    void awardJoker();
    // The joker won in this game, in memory and (when the game is logged) in the common block.
    void noteJokerWon();
    bool storedJokerWon() const;
    void firstMove();
    // The playable marks against the table as it now is, shown.
    void showPlayableCards();
    std::int32_t slotOf(std::uint8_t code) const;

    GameLogicRGN& core_;
    RegentStage fallback_;
    RegentStage& stage_;
    std::uint32_t state_ = 0, frame_ = 0;
    bool entered_ = false; // a state was entered during this tick
    bool selected_[kCards] = {}, playable_[kCards] = {};
    bool anyPlayable_ = true;
    std::uint32_t speedDelay_ = 10, specialDelay_ = 0, eightDelay_ = 0, jokerDelay_ = 0;
    bool skippable_ = false, exchangeSelect_ = false, finished_ = false;
    std::uint32_t startSeat_ = 1;
    std::uint8_t given_ = 0, received_ = 0;
    std::uint32_t level_ = 0, jokers_ = 0;
    bool jokerAwarded_ = false, jokerShown_ = false, warned_ = false, logMoves_ = false, chatter_ = false;
    bool hinted_ = false; // chance messages up until the player's first move
    std::uint32_t cursor_ = 0, cursorCard_ = kCards;
    std::uint32_t marks_[3] = {30, 45, 60};
    std::int32_t cueCountdown_ = -1;
    bool refreshMarks_ = false; // a move was made: the playable marks are recomputed after the frame
};

} // namespace app
