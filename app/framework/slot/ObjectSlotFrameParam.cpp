// The slot titles' debug overlay: page keys, the header, the seven status pages and the AUTO SETTING page.
#include "framework/slot/ObjectSlotFrameParam.h"

#include <algorithm>

#include "GameLib/PrimitiveHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "framework/DebugPageHolder.h"
#include "framework/Screen.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ScreenServices.h"
#include "framework/slot/SlotDebugPages.h"

namespace app {

namespace {

// Draws the slot debug overlay for one title, with the title's differences taken from its row.
// update moves the page on F8 and F9; draw takes a fresh status from the desk, darkens the screen,
// prints the header and hands over to one page function. The pages put rectangles into the sprite
// handles and flush them themselves, while their strings gather in one shared text object that
// draw sends to the scene last. load makes these objects together and release drops them together,
// and draw takes the text object as the sign that they exist.
constexpr DebugColour kTextWhite{1, 1, 1}, kTextRed{1, 0, 0};
constexpr float kLine = 20;

// 100 percent leaves the colour as it is, and 30 turns white into 0.3 on each channel. Nothing is
// clamped, so callers keep the percentage within 0 to 100.
DebugColour dim(DebugColour c, float percent)
{
    const float f = percent / 100.0f;
    return {c.r * f, c.g * f, c.b * f};
}

const char* onOff(bool on) { return on ? "[ON ]" : "[OFF]"; }

} // namespace

ObjectSlotFrameParam::ObjectSlotFrameParam(const SlotDebugRow& row) : row_(row) {}
ObjectSlotFrameParam::~ObjectSlotFrameParam() = default;

// Asked again on every update and draw instead of being stored, so a change of screen takes effect
// at once.
SlotTitleDebugPage* ObjectSlotFrameParam::debugPage() const
{
    DebugPageHolder* holder = DebugPageHolder::ofScreen(currentScreen());
    return holder != nullptr ? holder->slotPage() : nullptr;
}

bool ObjectSlotFrameParam::load()
{
    backdrop_ = std::make_unique<glb::SpriteHandle>(false, 1);
    backdrop_->setBlendEnable(true);
    // The second argument of the three handles matches the most rectangles the pages put in: one
    // backdrop, 64 buttons, and five calibration points plus two touch squares.
    buttons_ = std::make_unique<glb::SpriteHandle>(false, 64);
    buttons_->setBlendEnable(true);
    markers_ = std::make_unique<glb::SpriteHandle>(false, 7);
    text_ = makeDebugScreenText(2048);
    return true;
}

bool ObjectSlotFrameParam::release()
{
    backdrop_.reset();
    buttons_.reset();
    markers_.reset();
    // draw tests only this pointer, so once it is reset a draw returns before it reaches the
    // sprite handles.
    text_.reset();
    return true;
}

void ObjectSlotFrameParam::update()
{
    // Runs on every update, even while the overlay is silent. The period of 30 is a multiple of 6,
    // so the markers' blink keeps its rhythm across the wrap from 29 to 0.
    blink_ = blink_ + 1 >= 30 ? 0 : blink_ + 1;
    SlotDebugDesk* d = desk();
    if (debugPage() == nullptr || d == nullptr)
        return;
    // The pages form a ring that includes the empty page 0: F9 on page 7 gives 0 and F8 on page 0
    // gives 7. F9 wins if both keys trigger in the same update.
    if (d->keyTriggered(debug_key::F9))
        page_ = page_ + 1 >= kPages ? 0 : page_ + 1;
    else if (d->keyTriggered(debug_key::F8))
        page_ = page_ <= 0 ? kPages - 1 : page_ - 1;
}

void ObjectSlotFrameParam::print(float x, float y, DebugColour c, const char* text)
{
    // The colour is a state of the text object, so it is set again before each string; otherwise a
    // red line would tint the ones after it.
    text_->setColor(c.r, c.g, c.b, 1.0f);
    text_->print(x, y, text);
}

void ObjectSlotFrameParam::draw(glb::SceneHandle* scene)
{
    SlotTitleDebugPage* state = debugPage();
    SlotDebugDesk* d = desk();
    // The page number survives a screen without a debug page, so the overlay comes back on the
    // same page later.
    if (page_ == 0 || state == nullptr || d == nullptr || !text_)
        return;
    SlotDebugStatus status;
    d->status(status);
    const glb::Settings* settings = glb::getSettingsObject();
    // A missing or non-positive setting falls back to 1, and the size below to 1280 by 1024, so
    // the backdrop never shrinks to nothing.
    const float scale = settings != nullptr && settings->getFloat("DrawScale") > 0 ? settings->getFloat("DrawScale") : 1;
    const float width = settings != nullptr && settings->getInt("ScreenWidth") > 0 ? float(settings->getInt("ScreenWidth")) : 1280;
    const float height = settings != nullptr && settings->getInt("ScreenHeight") > 0 ? float(settings->getInt("ScreenHeight")) : 1024;
    backdrop_->putRect(0, 0, width * scale, height * scale, ore::Color32(32, 32, 32, 128));
    // Flushed before any page puts its own rectangles, so the dark sheet lies beneath them.
    backdrop_->flush(scene);
    drawHeader(status);
    switch (page_) {
    case 1: drawButtons(status, scene); break;
    case 2: drawTouch(status, scene); break;
    case 3: drawBoard(status); break;
    case 4: print(40, 100, kTextWhite, "<NOW INFO>"); break;
    case 5: drawErrors(status); break;
    case 6: drawMeters(status); break;
    case 7: drawAutoSetting(*state); break;
    default: break;
    }
    // One call draws the header's and the page's strings together, after the rectangles of pages 1
    // and 2 have been flushed.
    text_->draw(scene);
}

void ObjectSlotFrameParam::drawHeader(const SlotDebugStatus& s)
{
    print(40, 20, kTextWhite, screenFormat("MODE= %2d", int(s.inPlayMode)).c_str());
    print(40, 40, kTextWhite, screenFormat("SRAM read = %10.4f(ms), max = %10.4f(ms)", s.readMs, s.readMaxMs).c_str());
    print(40, 60, kTextWhite, screenFormat("SRAM write= %10.4f(ms), max = %10.4f(ms)", s.writeMs, s.writeMaxMs).c_str());
}

void ObjectSlotFrameParam::drawButtons(const SlotDebugStatus& s, glb::SceneHandle* scene)
{
    print(40, 100, kTextWhite, "<BUTTON RECT>");
    // Clipped to the 64 rectangles that load gave the handle; buttons beyond that are not drawn.
    buttonCount_ = std::min<std::int32_t>(s.buttonCount, 64);
    for (std::int32_t i = 0; i < buttonCount_; ++i)
        buttons_->putRect(float(s.buttons[i][0]), float(s.buttons[i][1]), float(s.buttons[i][2]),
                          float(s.buttons[i][3]), ore::Color32(255, 255, 0, 128));
    buttons_->flush(scene);
}

void ObjectSlotFrameParam::drawTouch(const SlotDebugStatus& s, glb::SceneHandle* scene)
{
    print(40, 100, kTextWhite, "<TOUCH PANEL>");
    // The centre and four corner points of a 1280 by 1024 panel, set in by an eighth: 1280 / 8 =
    // 160 and 1280 - 160 = 1120, 1024 / 8 = 128 and 1024 - 128 = 896. They are fixed and don't
    // follow the size settings.
    static constexpr float kPoints[5][2] = {{640, 512}, {160, 128}, {1120, 128}, {1120, 896}, {160, 896}};
    // MosaicDePico's markers blink: not drawn on frames whose count is a multiple of 6.
    if (!row_.cornerMarkers || blink_ % 6 != 0)
        for (const auto& p : kPoints) {
            // The white squares end at their point, so the centre one covers 637 to 640 in x; the
            // red ones are centred on it, from 638.5 to 641.5.
            if (row_.cornerMarkers)
                markers_->putRect(p[0] - 3, p[1] - 3, 3, 3, ore::Color32(255, 255, 255, 255));
            else
                markers_->putRect(p[0] - 1.5f, p[1] - 1.5f, 3, 3, ore::Color32(255, 0, 0, 255));
        }
    if (s.touching) {
        // The raw position goes in first in red, so where both positions agree the yellow square
        // put next covers it.
        markers_->putRect(float(s.rawX) - 2.5f, float(s.rawY) - 2.5f, 5, 5, ore::Color32(255, 0, 0, 255));
        markers_->putRect(float(s.touchX) - 2.5f, float(s.touchY) - 2.5f, 5, 5, ore::Color32(255, 255, 0, 255));
    }
    // Also flushed on frames where the calibration points are blinked off, so the touch squares
    // stay steady.
    markers_->flush(scene);
    // Below the upper calibration points' row.
    print(40, 300, kTextWhite, screenFormat("TouchPanel (%4d,%4d)", int(s.rawX), int(s.rawY)).c_str());
    // Same label as the line above, but this is the pair drawn in yellow. Both lines are printed
    // even when nothing touches the panel.
    print(40, 320, kTextWhite, screenFormat("TouchPanel (%4d,%4d)", int(s.touchX), int(s.touchY)).c_str());
}

void ObjectSlotFrameParam::drawBoard(const SlotDebugStatus& s)
{
    print(40, 100, kTextWhite, "<I/O INFO>");
    // Without board information dashes stand in for the numbers, so that unset values are not
    // taken for real ones. The input and output lists below are printed either way.
    if (s.boardInfo) {
        print(40, 120, kTextWhite, screenFormat("I/O Board DIP_SW ID = %d", int(s.dipId)).c_str());
        print(40, 140, kTextWhite, screenFormat("BD No. = %x-%02d", unsigned(s.boardNumber), int(s.boardSuffix)).c_str());
        print(40, 160, kTextWhite, screenFormat("farm Ver. = %02d", int(s.firmware)).c_str());
    } else {
        print(40, 120, kTextWhite, "I/O Board DIP_SW ID = --");
        print(40, 140, kTextWhite, "BD No. =      -");
        print(40, 160, kTextWhite, "farm Ver. = --");
    }
    // The order is that of s.inputs, and the next list follows s.outputs; the loops' 6 and 4 are
    // the lengths of these lists, so a new name needs both the status and the loop changed.
    static const char* const kInputs[] = {"HOPPER COUNT SENSOR", "HOPPER ERROR", "KEY SW",
                                          "TRANSFER BUTTON",     "MAIN DOOR SW", "SELECTOR PANEL"};
    static const char* const kOutputs[] = {"COIN SELCTOR 01 INHIBIT", "COIN SELCTOR 02 INHIBIT",
                                           "COIN ELECTROMAGNETIC COUNTER", "TRANSFER LAMP"};
    // Each print moves y before using it: INPUT stands at 200, its six lines at 220 to 320, OUTPUT
    // at 360 and its four lines at 380 to 440.
    float y = 200;
    print(40, y, kTextWhite, "INPUT");
    for (int i = 0; i < 6; ++i)
        print(40, y += kLine, kTextWhite, screenFormat("%s %s", onOff(s.inputs[i]), kInputs[i]).c_str());
    print(40, y += 2 * kLine, kTextWhite, "OUTPUT");
    for (int i = 0; i < 4; ++i)
        print(40, y += kLine, kTextWhite, screenFormat("%s %s", onOff(s.outputs[i]), kOutputs[i]).c_str());
}

void ObjectSlotFrameParam::drawErrors(const SlotDebugStatus& s)
{
    print(40, 100, kTextWhite, "<ERROR INFO>");
    // At most 38 entries are shown, whatever count the status reports.
    for (std::int32_t i = 0; i < s.errorCount && i < 38; ++i) {
        const SlotDebugStatus::Error& e = s.errors[i];
        // Columns of 32 by integer division: entry 31 is at x 40, y 740, and entry 32 starts the
        // second column at x 660, y 120.
        const float x = 40 + float(i / 32) * 620, y = 120 + float(i % 32) * kLine;
        print(x, y, e.active ? kTextRed : kTextWhite,
              screenFormat("%04lu:(%4lu) %s", (unsigned long)e.code, (unsigned long)e.count, e.text).c_str());
    }
    // Placed in the second column, which the cap of 38 entries ends at y 220, so the two never
    // overlap.
    print(660, 780, kTextWhite, screenFormat("IOManager Mode =%2d", int(s.ioMode)).c_str());
    print(660, 800, kTextWhite,
          screenFormat("paidCoinCountForLimit=%5d, payoutRemainCoin=%5d", int(s.paidForLimit), int(s.payoutRemaining))
              .c_str());
}

void ObjectSlotFrameParam::drawMeters(const SlotDebugStatus& s)
{
    print(40, 100, kTextWhite, "<METER>");
    // A zero bet gives 0 instead of a division by zero; a win of 95 on a bet of 100 gives 95.
    const auto ratio = [](double win, double bet) { return bet > 0 ? win / bet * 100.0 : 0.0; };
    float y = 120;
    // Steps y before it prints, so the first value stands at 140, level with the first values of
    // the two other columns.
    const auto line = [&](const std::string& t) { print(40, y += kLine, kTextWhite, t.c_str()); };
    line(screenFormat("COIN IN   %10llu", (unsigned long long)s.medalIn));
    line(screenFormat("COIN OUT  %10llu", (unsigned long long)s.medalOut));
    line(screenFormat("BET (CRE) %10llu", (unsigned long long)s.bet));
    line(screenFormat("WIN (CRE) %10llu", (unsigned long long)s.win));
    line(screenFormat("CREDIT P/O%%     %10.5f%%", ratio(double(s.win), double(s.bet))));
    // betH and winH count hundredths, so 12345 is printed as 123.45.
    line(screenFormat("BET (MED) %13.2f", double(s.betH) / 100.0));
    line(screenFormat("WIN (MED) %13.2f", double(s.winH) / 100.0));
    line(screenFormat("MEDAL P/O%%      %10.5f%%", ratio(double(s.winH), double(s.betH))));
    line(screenFormat("PLAY GAMES%10llu", (unsigned long long)s.played));
    line(screenFormat("WIN GAMES %10llu", (unsigned long long)s.won));
    line(screenFormat("AT.TIMES  %10llu", (unsigned long long)s.attendantTimes));
    line(screenFormat("AT.OUT    %10llu", (unsigned long long)s.attendantOut));

    // GAME METER: credits in %10llu, medals (hundredths) in %13.2f, the ratio in %13.2f%%.
    float x = 440;
    y = 120;
    print(x, y, kTextWhite, "  GAME METER");
    // Holds x and y by reference, as medals does. Setting the two anew is enough to start another
    // column with the same helpers.
    const auto credits = [&](const char* label, std::uint64_t v) {
        print(x, y += kLine, kTextWhite, screenFormat("%-18s%10llu", label, (unsigned long long)v).c_str());
    };
    const auto medals = [&](const char* label, std::uint64_t v) {
        print(x, y += kLine, kTextWhite, screenFormat("%-18s%13.2f", label, double(v) / 100.0).c_str());
    };
    // Index 4 is passed over in both the labels and the counters: that row is the ratio, worked
    // out here from game[3] over game[2] under a fixed label.
    const char* const* labels = row_.gameMeterLabels;
    credits(labels[0], s.game[0]);
    credits(labels[1], s.game[1]);
    medals(labels[2], s.game[2]);
    medals(labels[3], s.game[3]);
    print(x, y += kLine, kTextWhite,
          screenFormat("%-18s%13.2f%%", "P/O%", ratio(double(s.game[3]), double(s.game[2]))).c_str());
    credits(labels[5], s.game[5]);
    // The meaning of game[] from index 6 on depends on the title. Without bonuses 6 and 7 are the
    // feature's; with them 6 counts the hits and each bonus takes three places from 7 on, so the
    // second one (b = 1) uses 10, 11 and 12.
    if (row_.bonusCount == 0) {
        credits("FEATURE TIMES", s.game[6]);
        credits("FEATURE WIN", s.game[7]);
    } else {
        credits("BNS HIT GAMES", s.game[6]);
        for (std::int32_t b = 0; b < row_.bonusCount; ++b) {
            credits(screenFormat("BNS%1d GAMES", int(b + 1)).c_str(), s.game[7 + 3 * b]);
            credits(screenFormat("BNS%1d WIN (CRE)", int(b + 1)).c_str(), s.game[8 + 3 * b]);
            medals(screenFormat("BNS%1d WIN (MED)", int(b + 1)).c_str(), s.game[9 + 3 * b]);
        }
    }
    x = 840;
    y = 120;
    print(x, y, kTextWhite, "  DUP METER");
    credits("BET (CRE)", s.dup[0]);
    credits("WIN (CRE)", s.dup[1]);
    medals("BET (MED)", s.dup[2]);
    medals("WIN (MED)", s.dup[3]);
    credits("PLAY GAMES", s.dup[4]);
    credits("TRY", s.dup[5]);
    credits("WIN", s.dup[6]);
    credits("LOSE", s.dup[7]);
    credits("BNS HIT", s.dup[8]);
}

void ObjectSlotFrameParam::drawAutoSetting(SlotTitleDebugPage& state)
{
    // Drawn once, this page arms the drivers' keys for the rest of the run.
    state.active = 1;
    print(40, 100, kTextWhite, "<AUTO SETTING>");
    float y = 100;
    for (std::int32_t i = 0; i < row_.menuCount; ++i, y += kLine)
        print(200, y, i == state.menu ? kTextRed : kTextWhite, row_.menuLines[i]);
    // The loop leaves y one line below the menu, so this puts the switch 40 below the last entry:
    // with three entries the last is at 140, y leaves the loop at 160 and the switch goes to 180.
    y += 40 - kLine;
    print(200, y, state.item != 0 ? kTextRed : kTextWhite, state.item != 0 ? "[ON]" : "[OFF]");
    y += 40;
    // A menu number outside the row counts as no driver, the same rule as SlotDebugPages::driver,
    // and falls to the general help text.
    const SlotDriver driver =
        state.menu >= 0 && state.menu < row_.menuCount ? row_.menu[state.menu] : SlotDriver::None;
    const auto help = [&](const char* t) {
        print(200, y, kTextWhite, t);
        y += kLine;
    };
    // The texts describe the keys that SlotDebugPages reads for each driver, so a key changed
    // there has to be changed here too.
    if (driver == SlotDriver::SelectStopReel) {
        help("[UP]      :UP SYMBOL");
        help(row_.downSymbolHelp);
        help("[LEFT]    :LEFT REEL or OFF");
        help("[RIGHT]   :RIGHT REEL or OFF");
        help("[C]       :COPY NOW STRIP");
        if (row_.setBonusKey)
            help("[1]       :SET BONUS (3REEL)");
    } else if (driver == SlotDriver::SelectYokoku) {
        help("[UP]      :UP YOKOKU");
        help("[DOWN]    :DOWN YOKOKU");
        help("[LEFT]    :OFF");
        help("[RIGHT]   :ON");
    } else {
        help("[UP]      :UP AUTO MENU");
        help(row_.downMenuHelp);
        help("[LEFT]    :OFF");
        help("[RIGHT]   :ON");
    }
    // This driver works on poses and not on reels, so the list of poses takes the place of the
    // strip and window views.
    if (driver == SlotDriver::SelectYokoku) {
        for (std::int32_t k = 0; k < kPoseKindCount; ++k)
            print(500, 100 + kLine * float(k), k == state.poseKind ? kTextWhite : dim(kTextWhite, 50), kPoseKindNames[k]);
        return;
    }
    if (row_.viewsOnlyForPlayDrivers && driver != SlotDriver::AutoPlayNormal && driver != SlotDriver::SelectStopReel)
        return;
    // Item 0 is the driver's off state, in which no reels are shown.
    if (state.item < 1)
        return;
    // Any other driver's item 1 falls on the main logic's switch.
    std::int32_t reel = -1;
    const int logic = SlotDebugPages::logicOfItem(row_, state.item, &reel);
    // A reel still at -1 means that the item is the logic's switch, so the strip view lights the
    // switch and no reel.
    if (logic >= 0)
        drawStripView(logic, reel, reel < 0, 500, 100);
    // Every logic gets a window, not just the selected one. The 80 between them leaves room for
    // the switch line and three rows of symbols.
    for (int l = 0; l < row_.logicCount; ++l)
        drawWindowView(l, row_.windowX, 100 + 80 * float(l));
}

void ObjectSlotFrameParam::drawStripView(int logic, std::int32_t selectedReel, bool switchSelected, float x, float y)
{
    SlotDebugTitle* t = debugTitle();
    SlotLogic* slot = t != nullptr ? t->logic(logic) : nullptr;
    if (slot == nullptr)
        return;
    const SlotDebugSymbols& names = row_.symbols[logic];
    const auto colourOf = [&](std::uint32_t symbol) {
        return symbol < std::uint32_t(names.count) ? names.colours[symbol] : kTextWhite;
    };
    const auto nameOf = [&](std::uint32_t symbol) {
        return symbol < std::uint32_t(names.count) ? names.names[symbol] : "[??]";
    };
    const bool forced = slot->isStopForced();
    // The present state is at 100 and the other at 30, both cut to 70 percent while a reel is
    // selected. Forced with a reel selected gives 70 for [ON] and 21 for [OFF].
    const float both = switchSelected ? 100.0f : 70.0f;
    print(x, y, dim(kTextRed, (forced ? 100.0f : 30.0f) * both / 100.0f), "[ON]");
    print(x, y + kLine, dim(kTextWhite, (forced ? 30.0f : 100.0f) * both / 100.0f), "[OFF]");
    // Holding Ctrl swaps the symbol names for the stop weights, but only in the whole strip
    // layout.
    const bool ctrl = desk() != nullptr && desk()->keyOn(debug_key::Ctrl);
    for (std::int32_t r = 0; r < slot->reelCount(); ++r) {
        const float cx = x + 50 + 40 * float(r);
        const std::int32_t length = slot->reelLength(r);
        const std::int32_t stop = slot->forcedStop(r);
        const SlotStop* strip = slot->strip(r);
        if (row_.wholeStrip) {
            for (std::int32_t i = 0; i < length && strip[i].symbol != kSlotEnd; ++i) {
                // The forced stop is at 100 and the rest at 60; on reels other than the selected
                // one that becomes 40 and 24.
                float p = i == stop ? 100.0f : 60.0f;
                if (r != selectedReel)
                    p *= 0.4f;
                const DebugColour c = dim(colourOf(strip[i].symbol), p);
                print(cx, y + kLine * float(i), c,
                      ctrl ? screenFormat("[%02d]", int(strip[i].weight)).c_str() : nameOf(strip[i].symbol));
            }
            continue;
        }
        // Long strips are shown in pages of 32 that hold the stop: for stop 70, 70 / 32 is 2, so
        // the page starts at 64, the number printed on top.
        const std::int32_t first = stop / 32 * 32;
        print(cx, y, kTextWhite, screenFormat("%3d", int(first)).c_str());
        for (std::int32_t i = first; i < length && i < first + 32; ++i) {
            // Steps forward from the stop to this entry around the strip; 0 to 2 are lit. On a
            // strip of 32 with stop 30 the lit entries are 30, 31 and 0. Adding length keeps the
            // remainder from going negative.
            const std::int32_t after = (i - stop + length) % length;
            float p = after <= 2 ? 100.0f : 30.0f;
            if (r != selectedReel)
                p *= 0.8f;
            print(cx, y + kLine * float(i - first + 1), dim(colourOf(strip[i].symbol), p), nameOf(strip[i].symbol));
        }
    }
}

void ObjectSlotFrameParam::drawWindowView(int logic, float x, float y)
{
    SlotDebugTitle* t = debugTitle();
    SlotLogic* slot = t != nullptr ? t->logic(logic) : nullptr;
    if (slot == nullptr)
        return;
    const SlotDebugSymbols& names = row_.symbols[logic];
    const bool forced = slot->isStopForced();
    print(x, y, forced ? kTextRed : kTextWhite, forced ? "[ON]" : "[OFF]");
    // Kept at 1 or more, because it divides the cell number below.
    const std::int32_t perRow = std::max<std::int32_t>(row_.logics[logic].windowReels, 1);
    for (std::int32_t c = 0; c < slot->cellCount(); ++c) {
        const std::uint32_t symbol = slot->cellSymbol(c);
        const DebugColour colour = symbol < std::uint32_t(names.count) ? names.colours[symbol] : kTextWhite;
        // Cells run row by row: with five reels cell 7 is column 2 of row 1, drawn at x + 80, y +
        // 40. While the stops are not forced the symbols are dimmed by the row's own percentage.
        print(x + 40 * float(c % perRow), y + 20 + 20 * float(c / perRow), forced ? colour : dim(colour, row_.windowDim),
              symbol < std::uint32_t(names.count) ? names.names[symbol] : "[??]");
    }
}

} // namespace app
