// Nocturne's pay table on the upper screen: every symbol's pays at the bet, the rows of the winning symbols lit.
#include "nocturne/ObjectNCT_PayTable.h"

#include "GameLib/MicaHandle.h"
#include "cabinet/BackupCommon.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/NocturneArt.h"
#include "nocturne/NocturneOperations.h"
#include "nocturne/NocturneSlotTitle.h"
#include "nocturne/ObjectNCT_Counter.h"

namespace app {

namespace {

// ORDER PAYROWS: row r of the table shows the symbol kRowSymbol[r].
constexpr const char* kRowScenes[ObjectNCT_PayTable::kRows] = {
    "odds_wild", "odds_scatter", "odds_bonus", "odds_topaward", "odds_h1", "odds_h2",
    "odds_h3",   "odds_l1",      "odds_l2",    "odds_l3",       "odds_l4"};
// Rows 3 to 10 run from symbol 8 down to 1, and onStart() relies on this when it works out a row
// from a number's index. The order must also match kRowScenes.
constexpr std::uint32_t kRowSymbol[ObjectNCT_PayTable::kRows] = {9, 11, 10, 8, 7, 6, 5, 4, 3, 2, 1};
constexpr std::int32_t kWildRow = 0, kScatterRow = 1, kBonusRow = 2, kFirstPayRow = 3;
constexpr std::uint32_t kPayWild = 9, kPayBonus = 10, kPayScatter = 11;
// kPayBlink is a track of the number handles, separate from the banks of the rows.
constexpr std::uint32_t kPayDigits = 5, kPayBlink = 5;
// Banks of a pay or scatter row: rest, then by count 3, 4, 5 the light-up, its loop and its end.
constexpr std::uint32_t kRest = 1, kLightUp = 2, kLit = 5, kGoOut = 8;
// The wild row's: rest, light-up, loop, end.
constexpr std::uint32_t kWildRest = 0, kWildLightUp = 1, kWildLit = 2, kWildGoOut = 3;
// The bonus row has no light-up or end bank, so it switches straight between rest and lit.
constexpr std::uint32_t kBonusRest = 0, kBonusLit = 1;
// The first of a row's casts for its numbers; the pays for 5, 4 and 3 symbols follow in that
// order.
constexpr std::int32_t kScatterCast = 18, kSymbolCast = 11;

// Count 3, 4 or anything else (5): 0, 1, 2.
std::uint32_t countIndex(std::uint32_t count) { return count == 3 ? 0 : count == 4 ? 1 : 2; }

std::uint32_t restBank(std::int32_t row) { return row == kWildRow ? kWildRest : row == kBonusRow ? kBonusRest : kRest; }

} // namespace

ObjectNCT_PayTable::ObjectNCT_PayTable() = default;
ObjectNCT_PayTable::~ObjectNCT_PayTable() = default;

// Gives -1 for a symbol without a row, such as 0 or 12, which highlightRow() then ignores.
std::int32_t ObjectNCT_PayTable::rowOf(std::uint32_t symbol)
{
    for (std::int32_t r = 0; r < kRows; ++r)
        if (kRowSymbol[r] == symbol)
            return r;
    return -1;
}

bool ObjectNCT_PayTable::load()
{
    background_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*background_, NocturneSet::TopScreen, "background_top");
    for (std::int32_t r = 0; r < kRows; ++r) {
        rows_[r] = std::make_unique<glb::MicaHandle>();
        loadNocturneMica(*rows_[r], NocturneSet::TopScreen, kRowScenes[r]);
    }
    for (auto& n : scatter_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*n, NocturneSet::TopScreen, "Num_03");
    }
    for (auto& n : symbols_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*n, NocturneSet::TopScreen, "Num_04");
    }
    return true;
}

bool ObjectNCT_PayTable::isReady()
{
    // The null test on the background covers the rest, as load() fills everything. highlightRow()
    // and resetHighlights() also use this check, so calls before loading do nothing.
    if (!background_ || !background_->isReady())
        return false;
    for (auto& r : rows_)
        if (!r->isReady())
            return false;
    for (auto& n : scatter_)
        if (!n->isReady())
            return false;
    for (auto& n : symbols_)
        if (!n->isReady())
            return false;
    return true;
}

void ObjectNCT_PayTable::onStart()
{
    background_->setAnime(1);
    background_->setLoop(true);
    background_->play();
    for (std::int32_t r = 0; r < kRows; ++r) {
        lit_[r] = 0;
        bank_[r] = restBank(r);
        rows_[r]->setAnime(std::int32_t(bank_[r]));
        rows_[r]->setLoop(true);
        rows_[r]->play();
    }
    // The pays of the bet in block 0 (one unit at level 5 before the cabinet has one).
    std::uint32_t bet = 1, level = 5;
    // Without the blocks the defaults stay, and level 5 multiplies the scatter pays by 25.
    if (auto b = NocturneSlotTitle::blocks()) {
        bet = b->common.getBet();
        level = b->common.getLines();
    }
    const GameLogicNCT* core = NocturneSlotTitle::core();
    for (std::int32_t i = 0; i < kScatterNumbers; ++i) {
        ObjNumberMicaHandle& n = *scatter_[i];
        n.setupFromScene();
        n.setDigitCount(kPayDigits);
        const std::uint32_t count = std::uint32_t(5 - i);
        // Scatter pays count on the total bet, so they are multiplied by the level as well. With
        // bet 2 at level 3 the scatter factor is 2 * 9 = 18, while the other symbols below get 2.
        // Without a core the number shows 0.
        n.setValueImmediate(core ? core->payFor(kPayScatter, count) * bet * ObjectNCT_Counter::levelMultiplier(level) : 0);
        float m[12];
        // The position is taken once, from the rest bank started above; update() does not move the
        // numbers with their rows.
        rows_[kScatterRow]->getCastMatrix(m, 0, kScatterCast + i);
        n.setMatrix(m);
        n.setVisible(true);
    }
    for (std::int32_t k = 0; k < kSymbolNumbers; ++k) {
        ObjNumberMicaHandle& n = *symbols_[k];
        n.setupFromScene();
        n.setDigitCount(kPayDigits);
        // Three numbers per symbol, from symbol 8 down and from count 5 down. Index 7 is symbol 6
        // with count 4, placed on row 5 at cast 12. payNumber() reverses this layout, so the two
        // must change together.
        const std::uint32_t symbol = std::uint32_t(8 - k / 3), count = std::uint32_t(5 - k % 3);
        n.setValueImmediate(core ? core->payFor(symbol, count) * bet : 0);
        float m[12];
        rows_[kFirstPayRow + k / 3]->getCastMatrix(m, 0, kSymbolCast + k % 3);
        n.setMatrix(m);
        n.setVisible(true);
    }
}

bool ObjectNCT_PayTable::release()
{
    background_.reset();
    for (auto& r : rows_)
        r.reset();
    for (auto& n : scatter_)
        n.reset();
    for (auto& n : symbols_)
        n.reset();
    return true;
}

// Every later bank change goes through here, so that bank_ matches what the row is playing;
// update() and resetHighlights() choose their next step from it.
void ObjectNCT_PayTable::playRow(std::int32_t row, std::uint32_t bank, bool loop)
{
    bank_[row] = bank;
    glb::MicaHandle& h = *rows_[row];
    h.setAnime(std::int32_t(bank));
    h.setFrame(0.0f);
    h.setLoop(loop);
    h.play();
}

// Finds the number for a symbol and count: symbol 6 with count 4 gives (8 - 6) * 3 + (2 - 1) = 7.
// A count other than 3 or 4 is taken as 5. Wild, bonus and unknown symbols have no number and give
// null.
ObjNumberMicaHandle* ObjectNCT_PayTable::payNumber(std::uint32_t symbol, std::uint32_t count) const
{
    const std::uint32_t c = countIndex(count);
    if (symbol == kPayScatter)
        return scatter_[2 - c].get();
    if (symbol >= 1 && symbol <= 8)
        return symbols_[(8 - symbol) * 3 + (2 - c)].get();
    return nullptr;
}

void ObjectNCT_PayTable::highlightRow(std::uint32_t symbol, std::uint32_t count)
{
    const std::int32_t row = rowOf(symbol);
    // A row already lit keeps its first count. It also refuses a new highlight while going out,
    // until update() has brought it back to rest.
    if (!isReady() || row < 0 || lit_[row] != 0)
        return;
    lit_[row] = 1;
    if (symbol == kPayWild || symbol == kPayBonus) {
        // The wild row plays its light-up once and update() then starts the loop; the bonus row
        // loops from the start.
        playRow(row, symbol == kPayWild ? kWildLightUp : kBonusLit, symbol == kPayBonus);
        return;
    }
    // Count 4 starts bank 3, which leads to loop 6 and end 9. Only the pay of that count blinks.
    playRow(row, kLightUp + countIndex(count), false);
    if (ObjNumberMicaHandle* n = payNumber(symbol, count)) {
        n->setTrackFrame(kPayBlink, 0.0f);
        n->setTrackLoop(kPayBlink, true);
        n->playTrack(kPayBlink);
    }
}

void ObjectNCT_PayTable::resetHighlights()
{
    if (!isReady())
        return;
    for (std::int32_t r = 0; r < kRows; ++r) {
        if (lit_[r] == 0)
            continue;
        if (r == kWildRow) {
            // lit_ stays set here, because update() needs it to follow the end bank and return the
            // row to rest.
            playRow(r, kWildGoOut, false);
        } else if (r == kBonusRow) {
            playRow(r, kBonusRest, true);
            // The bonus row is at rest at once, so nothing is left for update() to finish.
            lit_[r] = 0;
        } else if (bank_[r] >= kLightUp && bank_[r] < kGoOut) {
            // The remainder keeps the count: light-up 3 and loop 6 both lead to end 9. A light-up
            // that has not finished goes straight to its end.
            playRow(r, kGoOut + (bank_[r] - kLightUp) % 3, false);
        } else {
            // The row is already going out, so its end bank starts again from the first frame.
            playRow(r, bank_[r], false);
        }
    }
    for (auto* group : {&scatter_[0], &symbols_[0]}) {
        // The arrays differ in length, so the address of the first element tells which one this
        // is.
        const std::int32_t n = group == &scatter_[0] ? kScatterNumbers : kSymbolNumbers;
        for (std::int32_t i = 0; i < n; ++i) {
            group[i]->stopTrack(kPayBlink);
            // The blink's first frame is the number at full strength.
            group[i]->setTrackFrame(kPayBlink, 0.0f);
        }
    }
}

void ObjectNCT_PayTable::setPayNumber(std::uint32_t symbol, std::uint32_t count, std::uint32_t value)
{
    // A symbol without a number is ignored, and so is a call before load(), when the pointer is
    // still null.
    if (ObjNumberMicaHandle* n = payNumber(symbol, count))
        n->setValueImmediate(value);
}

void ObjectNCT_PayTable::update()
{
    background_->update();
    for (std::int32_t r = 0; r < kRows; ++r) {
        glb::MicaHandle& h = *rows_[r];
        h.update();
        // Unlit rows stay in their looping rest bank. A lit row is moved on only when its bank has
        // ended.
        if (lit_[r] == 0 || !h.isEnd())
            continue;
        if (r == kWildRow) {
            if (bank_[r] == kWildLightUp) {
                playRow(r, kWildLit, true);
            } else {
                playRow(r, kWildRest, true);
                // The wild row is free to be lit again from here on.
                lit_[r] = 0;
            }
        } else if (bank_[r] >= kLightUp && bank_[r] < kLit) {
            // The loop lies three banks after its light-up for the same count: 2 to 5, 3 to 6, 4
            // to 7.
            playRow(r, bank_[r] + 3, true);
        } else if (bank_[r] >= kGoOut) {
            // After the end bank the row rests again, and clearing lit_ lets highlightRow() accept
            // it.
            playRow(r, kRest, true);
            lit_[r] = 0;
        } else {
            playRow(r, bank_[r], true);
        }
    }
    for (auto& n : scatter_) {
        n->applyTrack(kPayBlink);
        n->update();
    }
    for (auto& n : symbols_) {
        n->applyTrack(kPayBlink);
        n->update();
    }
}

void ObjectNCT_PayTable::draw(glb::SceneHandle* scene)
{
    // There is no flag for the whole table: the background and rows are drawn on every call, and
    // the numbers go on top if visible.
    background_->draw(scene);
    for (auto& r : rows_)
        r->draw(scene);
    for (auto& n : scatter_)
        if (n->isVisible())
            n->draw(scene);
    for (auto& n : symbols_)
        if (n->isVisible())
            n->draw(scene);
}

} // namespace app
