// The play controller's stage over the program: cues by the title's table, the cards, characters and signs on the table scene.
#include "regent/RegentLiveStage.h"

#include <iterator>

#include "regent/ObjectRGN_Background.h"
#include "regent/ObjectRGN_Card.h"
#include "regent/ObjectRGN_CharaFrame.h"
#include "regent/ObjectRGN_CpuCard.h"
#include "regent/ObjectRGN_PlayInfo.h"
#include "regent/ObjectRGN_PlayMessage.h"
#include "regent/ObjectRGN_UpBackground.h"
#include "regent/RegentHand.h"
#include "regent/RegentTable.h"
#include "regent/RegentTitle.h"
#include "media/GameSound.h"

namespace app {

void RegentLiveStage::fill(RegentTable* table)
{
    table_ = table;
    objects_.fill();
    revolution_ = false;
    for (bool& l : locked_)
        l = false;
}

void RegentLiveStage::showLevel(std::uint32_t level, std::uint32_t jokers)
{
    level_ = level;
    // The display level: the first band the REGAL level is below.
    constexpr std::uint32_t kBands[] = {6, 11, 16, 21, 26, 29, 30};
    std::uint32_t shown = 0;
    while (shown + 1 < std::size(kBands) && level >= kBands[shown])
        ++shown;
    band_ = shown;
    jokers_ = jokers;
    if (ObjectRGN_Background* bg = objects_.background())
        bg->setLevel(shown, jokers != 0);
    if (ObjectRGN_UpBackground* up = objects_.upBackground()) {
        up->showLevel(shown);
        up->showRegalCount(level < 29 ? level : 29);
    }
}

void RegentLiveStage::showTableSigns()
{
    const RegentPlayRecord& play = table_->playState();
    const bool revolution = table_->revolution();
    ObjectRGN_Background* bg = objects_.background();
    ObjectRGN_UpBackground* up = objects_.upBackground();
    if (revolution != revolution_) {
        revolution_ = revolution;
        if (bg) {
            revolution ? bg->enterRevolution() : bg->leaveRevolution();
            // Back from a revolution a REGAL game's table takes its level look again.
            if (!revolution && level_ != 0)
                bg->setLevel(band_, jokers_ != 0);
        }
        if (up)
            up->setSpriteVisible(3, revolution);
    }
    // A lock lasts until the trick closes; each newly locked suit shows its mark once.
    const bool lock = table_->isLockActive();
    for (std::uint32_t suit = 0; suit < 4; ++suit) {
        const bool now = lock && play.lockSuits[suit] != 0;
        if (now && !locked_[suit])
            if (ObjectRGN_PlayInfo* info = objects_.playInfo())
                info->showLock(suit);
        locked_[suit] = now;
    }
    if (up)
        up->setSpriteVisible(2, lock);
}

void RegentLiveStage::playCue(std::uint32_t id) { title_.playCue(id); }

void RegentLiveStage::remark(std::uint32_t seat, std::uint32_t message)
{
    if (seat < 1 || seat > 3)
        return;
    // The commentary takes up the remark of that seat's character for the bubble's second.
    if (ObjectRGN_Background* bg = objects_.background()) {
        seat == 1 ? bg->commentRemark1() : seat == 2 ? bg->commentRemark2() : bg->commentRemark3();
        remarkTicks_ = 60;
    }
    if (ObjectRGN_PlayInfo* info = objects_.playInfo())
        info->showSpeech(seat - 1, message);
    if (ObjectRGN_CharaFrame* frames = objects_.charaFrame())
        frames->showOpponentFace(seat - 1, message + 1);
}

void RegentLiveStage::showPlayerPose(std::uint32_t pose, bool regal)
{
    if (ObjectRGN_CharaFrame* frames = objects_.charaFrame())
        frames->showPlayerChara(regal, pose);
}

void RegentLiveStage::resetMarks()
{
    if (ObjectRGN_PlayInfo* info = objects_.playInfo()) {
        info->clearPasses();
        info->hideLastCards();
        info->hideArrow();
        info->hideWarning();
    }
    // The button is offered at the player's turn (and in the exchange once a card is chosen).
    hideButton();
    if (ObjectRGN_Card* cards = objects_.card())
        cards->settleHand();
    // The last game's banners, cut-ins, win display and panels all go with the new round.
    if (ObjectRGN_PlayMessage* m = objects_.playMessage()) {
        m->closeChanceMessages();
        m->hideAll();
    }
    if (ObjectRGN_CharaFrame* frames = objects_.charaFrame()) {
        frames->restFrames();
        if (doneSeat_ != 0)
            frames->showOpponentBack(doneSeat_);
    }
    doneSeat_ = 0;
    // The music at its full volume again (a finished game lowered it).
    for (std::int32_t bgm = 0; bgm <= 2; ++bgm)
        setSoundVolumeShare(bgm, 100);
    if (jokerChance_) {
        jokerChance_ = false;
        if (ObjectRGN_UpBackground* up = objects_.upBackground())
            up->hideJokerZone();
    }
}

void RegentLiveStage::showPass(std::uint32_t seat)
{
    if (ObjectRGN_PlayInfo* info = objects_.playInfo())
        info->showPass(seat);
}

void RegentLiveStage::clearPasses()
{
    if (ObjectRGN_PlayInfo* info = objects_.playInfo())
        info->clearPasses();
}

void RegentLiveStage::showCardsLeft(std::uint32_t seat, std::uint32_t left)
{
    ObjectRGN_PlayInfo* info = objects_.playInfo();
    if (info == nullptr)
        return;
    // The computer seats' hands are face down: their count shows after each play.
    if (seat != 0)
        info->showRemainder(seat, left);
    if (left == 1)
        info->showLastCard(seat);
}

void RegentLiveStage::markCard(std::uint32_t slot)
{
    if (ObjectRGN_Card* cards = objects_.card())
        cards->markCard(slot);
}

void RegentLiveStage::setCardStill(std::uint32_t slot)
{
    if (ObjectRGN_Card* cards = objects_.card())
        cards->setCardStill(slot, true);
    // It shows as a card that cannot take part already.
    if (slot < 10)
        shownPlayable_[slot] = false;
}

void RegentLiveStage::flashCard(std::uint32_t slot)
{
    if (ObjectRGN_Card* cards = objects_.card())
        cards->flashCard(slot);
}

void RegentLiveStage::showChanceMessage(std::uint32_t index, std::uint32_t slot)
{
    if (ObjectRGN_PlayMessage* m = objects_.playMessage())
        m->showChanceMessage(index, slot);
}

void RegentLiveStage::closeChanceMessages()
{
    if (ObjectRGN_PlayMessage* m = objects_.playMessage())
        m->closeChanceMessages();
}

void RegentLiveStage::showJokerChance()
{
    jokerChance_ = true;
    if (ObjectRGN_PlayMessage* m = objects_.playMessage())
        m->showJokerChanceTitle();
    if (ObjectRGN_UpBackground* up = objects_.upBackground())
        up->showJokerZone();
}

void RegentLiveStage::showJokerAward()
{
    if (ObjectRGN_PlayInfo* info = objects_.playInfo())
        info->showJokerGet();
    if (ObjectRGN_Card* cards = objects_.card())
        cards->playJokerEffect();
    if (!jokerChance_)
        return;
    // The round's title leaves with the joker it promised.
    if (ObjectRGN_PlayMessage* m = objects_.playMessage())
        m->flashJokerChanceTitle();
    if (ObjectRGN_UpBackground* up = objects_.upBackground())
        up->flashJokerZone();
}

void RegentLiveStage::showStartPlayer(std::uint32_t seat, std::uint32_t frame)
{
    if (ObjectRGN_PlayInfo* info = objects_.playInfo())
        info->showStartPlayerAt(seat, frame);
}

void RegentLiveStage::showExchange(std::uint32_t partner, std::uint8_t given, std::uint8_t received)
{
    if (ObjectRGN_PlayMessage* m = objects_.playMessage())
        m->showExchange(partner >= 1 && partner <= 3 ? partner - 1 : 0, given, received);
}

void RegentLiveStage::playerPlayed(bool selection)
{
    ObjectRGN_PlayInfo* info = objects_.playInfo();
    if (info) {
        info->pressButtonA();
        if (selection)
            info->pressSecondButtonB();
    }
    if (ObjectRGN_Background* bg = objects_.background())
        bg->pressButtonA();
}

void RegentLiveStage::playerPassed()
{
    ObjectRGN_PlayInfo* info = objects_.playInfo();
    // The pass press follows the caption it leaves: B from the idle or pass caption, C from play.
    const bool fromPlay = info != nullptr && info->lastCaption() == 1;
    if (info) {
        info->pressSecondButtonA();
        fromPlay ? info->pressButtonC() : info->pressButtonB();
    }
    if (ObjectRGN_Background* bg = objects_.background())
        fromPlay ? bg->pressButtonC() : bg->pressButtonB();
}

void RegentLiveStage::showWarning(bool on)
{
    if (ObjectRGN_PlayInfo* info = objects_.playInfo())
        on ? info->showWarning(0) : info->hideWarning();
}

void RegentLiveStage::showGameOver(std::uint32_t seat)
{
    if (ObjectRGN_PlayMessage* m = objects_.playMessage()) {
        m->showSeatMessage(seat);
        m->showGameOver();
    }
    if (ObjectRGN_CharaFrame* frames = objects_.charaFrame())
        frames->showOpponentDone(seat);
    doneSeat_ = seat >= 1 && seat <= 3 ? seat : 0;
}

void RegentLiveStage::showForbiddenFinish(std::uint32_t which)
{
    if (ObjectRGN_PlayMessage* m = objects_.playMessage())
        m->showMessage(which);
}

void RegentLiveStage::cardsPlayed(std::uint32_t seat)
{
    if (ObjectRGN_Card* cards = objects_.card())
        cards->playHoldPosition(seat);
}

void RegentLiveStage::showSpecialPlay(std::uint32_t seat, std::uint32_t kind)
{
    if (ObjectRGN_PlayMessage* m = objects_.playMessage())
        m->showCutIn(seat, kind, level_ != 0);
}

void RegentLiveStage::dealCard(std::uint32_t index)
{
    if (ObjectRGN_CpuCard* backs = objects_.cpuCard())
        for (std::uint32_t group = 0; group < 3; ++group)
            backs->dealCard(group, index);
}

void RegentLiveStage::showPlayable(const bool* playable, std::uint32_t count)
{
    ObjectRGN_Card* cards = objects_.card();
    for (std::uint32_t i = 0; i < count && i < 10; ++i) {
        if (playable[i] == shownPlayable_[i])
            continue;
        shownPlayable_[i] = playable[i];
        if (cards)
            playable[i] ? cards->enableCard(i) : cards->disableCard(i);
    }
}

void RegentLiveStage::showLeader(std::uint32_t seat)
{
    if (ObjectRGN_PlayInfo* info = objects_.playInfo())
        info->pointArrow(seat);
}

void RegentLiveStage::lowerMusic()
{
    for (std::int32_t bgm = 0; bgm <= 2; ++bgm)
        setSoundVolumeShare(bgm, 30);
}

void RegentLiveStage::playerTurn()
{
    if (ObjectRGN_Background* bg = objects_.background())
        bg->showButtonIdle();
    if (ObjectRGN_PlayInfo* info = objects_.playInfo())
        info->showButtonIdle();
}

void RegentLiveStage::playOutCards(const bool* slots, std::uint32_t count)
{
    if (ObjectRGN_Card* cards = objects_.card())
        cards->playOutCards(slots, count);
}

void RegentLiveStage::handSettled()
{
    ObjectRGN_Card* cards = objects_.card();
    if (cards == nullptr || !cards->handHeld())
        return;
    cards->settleHand();
    refreshTable();
}

void RegentLiveStage::hideButton()
{
    if (ObjectRGN_Background* bg = objects_.background())
        bg->hideButton();
    if (ObjectRGN_PlayInfo* info = objects_.playInfo())
        info->hideButtonCaption();
}

void RegentLiveStage::resumed()
{
    if (ObjectRGN_Card* cards = objects_.card())
        cards->hideCardBacks();
    if (level_ != 0)
        if (ObjectRGN_Background* bg = objects_.background())
            bg->showPlayerZone();
}

void RegentLiveStage::refreshTable()
{
    if (table_ == nullptr)
        return;
    if (ObjectRGN_Card* cards = objects_.card(); cards && cards->handHeld()) {
        // The played cards are still leaving: the hand is laid out again once they are gone.
        cards->refreshFromTable(*table_);
    } else if (cards) {
        cards->refreshFromTable(*table_);
        // The player's cards rest again when the hand changed (a play, the exchange: the places
        // hold other cards); else they keep what they show.
        const RegentHand& hand = table_->hand(0);
        bool changed = false;
        for (std::uint32_t i = 0; i < 10; ++i) {
            const std::int32_t code = i < hand.count() ? std::int32_t(hand.entry(i)->code) : -1;
            changed = changed || code != held_[i];
            held_[i] = code;
        }
        if (changed) {
            cards->resetHand();
            for (bool& p : shownPlayable_)
                p = true;
        }
    }
    if (ObjectRGN_CpuCard* backs = objects_.cpuCard())
        backs->refreshFromTable(*table_);
    if (ObjectRGN_CharaFrame* frames = objects_.charaFrame()) {
        // The player's frame shows the turn only while it is the player's: a computer's turn or the
        // game's end puts it back at rest.
        const std::uint32_t seat = table_->playState().currentSeat;
        if (seat != 0 || table_->isAnyPlayerOut())
            frames->restPlayerFrame();
        if (!table_->isAnyPlayerOut())
            frames->showTurn(seat);
    }
    showTableSigns();
}

void RegentLiveStage::dealStarted()
{
    for (std::int32_t& code : held_)
        code = -2; // a new deal: whatever is dealt is laid out afresh
    if (ObjectRGN_Card* cards = objects_.card())
        cards->showCardBacks();
    // The computer seats' backs wait for their deal.
    if (ObjectRGN_CpuCard* backs = objects_.cpuCard())
        backs->resetCards();
    if (level_ != 0)
        if (ObjectRGN_CharaFrame* frames = objects_.charaFrame())
            frames->showPlayerFrameIn();
}

void RegentLiveStage::cardsOpened()
{
    if (ObjectRGN_Card* cards = objects_.card())
        cards->revealHand();
}

void RegentLiveStage::setPlayEnabled(bool on)
{
    if (ObjectRGN_Background* bg = objects_.background())
        on ? bg->showButtonPlay() : bg->showButtonPass();
    if (ObjectRGN_PlayInfo* info = objects_.playInfo())
        on ? info->showButtonPlay() : info->showButtonPass();
}

void RegentLiveStage::showSelection(const bool* selected, std::uint32_t count)
{
    if (ObjectRGN_Card* cards = objects_.card())
        cards->showLifts(selected, count);
}

void RegentLiveStage::frame(const ControlRGN_Playing* control)
{
    if (regentCountDown(remarkTicks_))
        if (ObjectRGN_Background* bg = objects_.background())
            bg->commentRemarkEnd();
    bool selected[ControlRGN_Playing::kCards] = {};
    for (std::uint32_t i = 0; control != nullptr && i < ControlRGN_Playing::kCards; ++i)
        selected[i] = control->selected(i);
    showSelection(selected, ControlRGN_Playing::kCards);
}

} // namespace app
