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
#include "regent/RegentTable.h"
#include "regent/RegentTitle.h"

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
    // The display level: the first band the REGAL level is below.
    constexpr std::uint32_t kBands[] = {6, 11, 16, 21, 26, 29, 30};
    std::uint32_t shown = 0;
    while (shown + 1 < std::size(kBands) && level >= kBands[shown])
        ++shown;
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
        if (bg)
            revolution ? bg->enterRevolution() : bg->leaveRevolution();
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
    if (ObjectRGN_PlayMessage* m = objects_.playMessage()) {
        m->closeChanceMessages();
        m->hideExchange();
        m->hideGameOver();
        if (m->winShown())
            m->closeWin();
    }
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
}

void RegentLiveStage::refreshTable()
{
    if (table_ == nullptr)
        return;
    if (ObjectRGN_Card* cards = objects_.card()) {
        cards->refreshFromTable(*table_);
        cards->resetHand();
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
    if (ObjectRGN_Card* cards = objects_.card())
        cards->showCardBacks();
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

void RegentLiveStage::showLifts(const ControlRGN_Playing* control)
{
    bool selected[ControlRGN_Playing::kCards] = {};
    for (std::uint32_t i = 0; control != nullptr && i < ControlRGN_Playing::kCards; ++i)
        selected[i] = control->selected(i);
    showSelection(selected, ControlRGN_Playing::kCards);
}

} // namespace app
