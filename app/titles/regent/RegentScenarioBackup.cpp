// Writing and replaying Regent's scenario record, most significant bit first.
#include "regent/RegentScenarioBackup.h"

#include <cstring>

#include "cabinet/TitleBackupBlocks.h"
#include "regent/RegentTable.h"

namespace app {

using namespace rgn_scenario;

// Packs the deal as one three-bit holder per card code, where 4 means that no seat holds the card,
// and each play as a bit entry of variable length. beginScenario starts a record, recordExchange
// rewrites its deal, and logMove appends after each play. moves_ holds the whole move stream
// between calls and lastTrick_ tells logMove when a trick has changed. replay feeds the same data
// back through the table's own rules and leaves both members ready for further logging.
void RegentScenarioBackup::writeDeal(const RegentTable& table, uint8_t* record)
{
    uint8_t holder[53];
    std::memset(holder, 4, sizeof holder);
    for (uint32_t seat = 0; seat < RegentTable::kSeats; ++seat) {
        uint8_t codes[10];
        uint32_t n = 0;
        if (!table.getHand(seat, 10, codes, n))
            continue;
        sortRegentCards(codes, n);
        for (uint32_t i = 0; i < n; ++i)
            if (codes[i] < 53)
                holder[codes[i]] = uint8_t(seat);
    }
    deal_.clear();
    for (uint8_t h : holder)
        deal_.writeBits(3, h);
    deal_.getData(kDealBytes, record + Deal);
}

void RegentScenarioBackup::beginScenario(const RegentTable& table, uint8_t level, uint8_t* record)
{
    record[Level] = level;
    record[FirstSeat] = uint8_t(table.playState().currentSeat);
    writeDeal(table, record);
    std::memset(record + Given, 0, kSize - Given);
    // The packer is emptied along with the record, or the first play would be appended to the
    // moves of the game before.
    moves_.clear();
}

void RegentScenarioBackup::recordExchange(const RegentTable& table, uint8_t given, uint8_t received, uint8_t* record)
{
    record[Given] = given;
    record[Received] = received;
    // The deal is taken from the table as it stands, so the cards must have changed owners before
    // this call.
    writeDeal(table, record);
}

bool RegentScenarioBackup::logMove(const RegentTable& table, uint8_t* record)
{
    const RegentPlayRecord& p = table.playState();
    uint8_t cards[64];
    const uint32_t n = table.getPlayCards(p.trickCount, p.lastPlayIndex, cards);
    // The opening play leaves moveIndex at 1 in trick 0. It counts as a new trick whatever
    // lastTrick_ still holds from an earlier game.
    const bool first = p.trickCount == 0 && p.moveIndex <= 1;
    const bool newTrick = first || p.trickCount != lastTrick_;
    lastTrick_ = p.trickCount;
    // An entry takes 9 bits plus 6 per card, so three cards take 27. The count field has 4 bits,
    // which limits n to 15.
    if (moves_.bitPosition() + 9 + 6 * n > kMoveBits || n > 15)
        return false;
    moves_.writeBits(2, p.lastPlayer);
    moves_.writeBits(1, table.isLockActive() ? 1 : 0);
    moves_.writeBits(1, p.revolution);
    moves_.writeBits(1, newTrick ? 1 : 0);
    moves_.writeBits(4, n);
    for (uint32_t i = 0; i < n; ++i)
        moves_.writeBits(6, cards[i]);
    ++record[MoveCount];
    moves_.getData(kMoveBytes, record + Moves);
    return true;
}

bool RegentScenarioBackup::replay(RegentTable& table, const uint8_t* record)
{
    deal_.setData(kDealBytes, record + Deal);
    uint8_t lists[4][10];
    uint32_t counts[4] = {};
    for (uint8_t code = 0; code < 53; ++code) {
        const uint32_t seat = deal_.readBits(3);
        // A holder of 4 or more leaves the card undealt, and cards beyond ten for a seat are
        // dropped.
        if (seat < 4 && counts[seat] < 10)
            lists[seat][counts[seat]++] = code;
    }
    // giveCard accepts only free cards, so the old cards must be released as well as the play
    // state.
    table.reset();
    table.clearCards();
    for (uint32_t seat = 0; seat < 4; ++seat)
        for (uint32_t i = 0; i < counts[seat]; ++i)
            if (!table.giveCard(seat, lists[seat][i]))
                return false;
    table.setCurrentPlayer(record[FirstSeat]);
    moves_.setData(kMoveBytes, record + Moves);
    // 34 single-card entries of 15 bits fill 510 of the 512 bits, so a count of 35 or more is read
    // as no moves.
    const uint32_t logged = record[MoveCount] < kMaxLoggedMoves ? record[MoveCount] : 0;
    for (uint32_t m = 0; m < logged; ++m) {
        const uint32_t seat = moves_.readBits(2);
        moves_.readBits(1); // lock and revolution: the table derives both itself
        moves_.readBits(1);
        const bool newTrick = moves_.readBits(1) != 0;
        const uint32_t n = moves_.readBits(4);
        uint8_t cards[15];
        for (uint32_t i = 0; i < n; ++i)
            cards[i] = uint8_t(moves_.readBits(6));
        // Passes are not logged. The table passes until the turn reaches the new trick's leader,
        // then closes the old trick.
        if (newTrick && m > 0) {
            for (uint32_t guard = 0; table.playState().currentSeat != seat; ++guard)
                if (guard > RegentTable::kSeats || !table.pass())
                    return false;
            table.nextTrick();
        }
        // Jumps over seats that passed within the trick, so replayed play indexes can be lower
        // than in the game itself.
        table.setCurrentPlayer(seat);
        if (!table.playCards(n, cards))
            return false;
        lastTrick_ = table.playState().trickCount;
    }
    // Later moves append after the replayed entries.
    const uint32_t end = moves_.bitPosition();
    moves_.setData(kMoveBytes, record + Moves);
    // Reading up to the old end puts the position back there, in steps of at most 16 bits: 40 bits
    // go as 16, 16 and 8.
    for (uint32_t left = end; left > 0;) {
        const uint32_t step = left > 16 ? 16 : left;
        moves_.readBits(step);
        left -= step;
    }
    // Dealing and playing change only the card records, so the hand lists are rebuilt once the
    // last play is in.
    table.rebuildHands();
    return true;
}

} // namespace app
