// Reading Regent's forced-deal text and laying it over the core's deal.
#include "regent/RegentForcedDeal.h"

#include <algorithm>
#include <string_view>

#include "cabinet/ForcedOutcome.h"
#include "cabinet/TitleBackupBlocks.h"
#include "regent/GameLogicRGN.h"
#include "regent/RegentHand.h"
#include "regent/RegentTable.h"

namespace app {

namespace {

// A number read as a stream reads an unsigned one: false at the line's end (`value` kept) or
// where no digits follow (`value` 0); digits beyond the range give the largest value and false.
bool nextNumber(std::string_view line, std::size_t& at, std::uint32_t& value)
{
    while (at < line.size() && isForcedOutcomeSpace(line[at]))
        ++at;
    if (at == line.size())
        return false;
    std::size_t i = at;
    const bool negative = line[i] == '-';
    if (line[i] == '-' || line[i] == '+')
        ++i;
    // The clamp at 0x100000000 keeps a long run of digits from overflowing n: once there, each
    // further digit multiplies by ten and is clamped again, so the range test below still sees it.
    std::uint64_t n = 0;
    const std::size_t digits = i;
    for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i)
        n = std::min<std::uint64_t>(n * 10 + std::uint64_t(line[i] - '0'), 0x100000000ull);
    if (i == digits) {
        value = 0;
        return false;
    }
    at = i;
    if (n > 0xFFFFFFFFull) {
        value = 0xFFFFFFFFu;
        return false;
    }
    // A minus sign wraps: -1 becomes 4294967295, which the limits on seats, codes and the chance
    // then refuse.
    value = negative ? std::uint32_t(0u - std::uint32_t(n)) : std::uint32_t(n);
    return true;
}

} // namespace

bool parseRegentForcedDeal(std::string_view text, RegentForcedDeal& out)
{
    // Nothing of an earlier text stays. After a false return this may hold the lines read before
    // the bad one, so it must not be dealt.
    out = RegentForcedDeal{};
    // One set for all seat lines, so a card given to two seats is caught like one repeated within
    // a line.
    bool used[53] = {};
    const std::string_view all = text;
    for (std::size_t from = 0; from < all.size();) {
        std::size_t to = all.find('\n', from);
        if (to == std::string_view::npos)
            to = all.size();
        const std::string_view line = all.substr(from, to - from);
        from = to + 1;
        std::size_t at = 0;
        const std::string_view word = nextForcedOutcomeWord(line, at);
        if (word.empty())
            continue;
        if (word == "chance") {
            std::uint32_t on = 1;
            // The result is not needed: a bare "chance" keeps the 1 set above, and a number above
            // 1 is refused below.
            nextNumber(line, at, on);
            if (on > 1)
                return false;
            out.chance = std::int32_t(on);
        } else if (word == "start") {
            std::uint32_t seat = 0;
            if (!nextNumber(line, at, seat) || seat > 3)
                return false;
            out.start = std::int32_t(seat);
        } else if (word == "seat") {
            std::uint32_t seat = 0, code = 0;
            if (!nextNumber(line, at, seat) || seat > 3)
                return false;
            while (nextNumber(line, at, code)) {
                // The code's limit is tested first because it is the index into used. The count
                // carries over when a seat has several lines, so ten is the limit for them
                // together.
                if (code > kRegentJoker || used[code] || out.counts[seat] >= 10)
                    return false;
                used[code] = true;
                out.cards[seat][out.counts[seat]++] = std::uint8_t(code);
            }
            out.hands = true;
        } else {
            return false;
        }
    }
    return true;
}

void dealForcedRound(GameLogicRGN& core, const RegentForcedDeal* forced)
{
    // This comes first, since what follows overwrites parts of its result.
    core.dealRegentRound();
    if (forced == nullptr)
        return;
    if (forced->chance >= 0)
        core.setJokerChance(forced->chance == 1);
    RegentTable& t = core.table();
    if (forced->hands) {
        // Read before the reset, so the seat the core's deal chose leads again unless a forced
        // start replaces it below.
        const std::uint32_t seat = t.playState().currentSeat;
        t.reset();
        t.clearCards();
        for (std::uint32_t s = 0; s < RegentTable::kSeats; ++s)
            for (std::uint32_t i = 0; i < forced->counts[s]; ++i)
                t.giveCard(s, forced->cards[s][i]);
        t.setCurrentPlayer(seat);
    }
    if (forced->start >= 0) {
        // Also the REGAL game's start seat, whose partner the exchange is with.
        t.setCurrentPlayer(std::uint32_t(forced->start));
        core.blocks().common->data()[rgn_common::StartSeat] = std::uint8_t(forced->start);
    }
    // Last, once cards, seat and chance are final; it also runs when only the start or the chance
    // was forced.
    t.rebuildHands();
}

} // namespace app
