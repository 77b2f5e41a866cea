// The shared screen objects, each made by its class name and drawn from the data set (datasetshots --objects).
#include "ObjectShots.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "GameLib/FontRegistry.h"
#include "GameLib/FontStringParser.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/SceneHandle.h"
#include "ProgramScreenServices.h"
#include "beryl/resource/PixelFormat.h"
#include "framework/ErrorManager.h"
#include "framework/Factory.h"
#include "framework/DebugPageHolder.h"
#include "framework/GameDTI.h"
#include "framework/GameLogicContext.h"
#include "framework/GameLogicHolder.h"
#include "framework/SlotLogic.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ObjectAttendantPayMessage.h"
#include "framework/screen/ObjectBigWin.h"
#include "framework/screen/ObjectButtomFrame.h"
#include "framework/screen/ObjectCoinExchangeFrame.h"
#include "framework/screen/ObjectDemoModeMenu.h"
#include "framework/screen/ObjectHelpFrame.h"
#include "framework/screen/ObjectInitMessage.h"
#include "framework/screen/ObjectLastGameCards.h"
#include "framework/screen/ObjectLastGameSymbols.h"
#include "framework/screen/ObjectMedalBank.h"
#include "framework/screen/ObjectMicaViewer.h"
#include "framework/screen/ObjectServiceMenu.h"
#include "framework/screen/ObjectSettingFrame.h"
#include "framework/screen/ObjectUpAdvertise.h"
#include "framework/screen/ObjectWarning.h"
#include "framework/screen/SystemMenuSurface.h"
#include "jade_jasper/JadeSystem.h"
#include "jade_jasper/Libjade.h"
#include "jasper/command/CopyBuffer.h"
#include "decapoker/GameLogicDCP.h"
#include "decapoker/ObjectDCP_HitEffect.h"
#include "decapoker/ObjectDCP_HitList.h"
#include "decapoker/ObjectDCP_UpBackground.h"
#include "regent/ObjectRGN_LastGameCard.h"
#include "regent/ObjectRGN_PayTable.h"
#include "regent/ObjectRGN_PlayMessage.h"
#include "regent/ObjectRGN_Ranking.h"
#include "zephyr/ObjectZPR_BackSmoke.h"
#include "zephyr/ObjectZPR_BigBonusOdds.h"
#include "zephyr/ObjectZPR_BonusOdds.h"
#include "zephyr/ObjectZPR_HitSmoke.h"
#include "zephyr/ObjectZPR_Logo.h"
#include "zephyr/ObjectZPR_PayLine.h"
#include "zephyr/ObjectZPR_PayTable.h"
#include "framework/slot/ObjectSlotFrameParam.h"
#include "mosaicdepico/GameLogicMSC.h"
#include "nocturne/GameLogicNCT.h"
#include "nocturne/ObjectNCT_BonusMachinegun.h"
#include "nocturne/ObjectNCT_BonusSelect.h"
#include "zephyr/GameLogicZPR.h"
#include "zephyr/ObjectZPR_ReelFrame.h"
#include "zircon/cjasper/FrameworkScenes.h"

namespace datasetshots {

namespace {

// The program's texts over the font registry, and sample cabinet values so that the numbers show.
class ShotServices final : public app::ScreenServices {
public:
    // Points the backup view at this object's own zeroed arrays before the error manager is
    // initialised over it, and installs the object as the program's screen services last, when it
    // can answer. The services pointer is global, so this object must outlive the screen objects
    // that ask it.
    ShotServices()
    {
        backup.activeSet = activeSet;
        backup.counts = counts;
        errorManager.init(backup, nullptr);
        app::setScreenServices(this);
    }
    // Uninstalls the services so that the global pointer does not outlast the object.
    ~ShotServices() override { app::setScreenServices(nullptr); }

    // Texts go through the real program services, which draw from the font registry that
    // shootObjects sets up before this object is made.
    std::unique_ptr<app::ScreenText> makeText(const char* font, std::uint32_t capacity) override
    {
        return program.makeText(font, capacity);
    }
    std::unique_ptr<app::ScreenText> makeDebugText(std::uint32_t capacity) override
    {
        return program.makeDebugText(capacity);
    }
    std::string guideText(std::uint32_t group, std::uint32_t line) override
    {
        return "GUIDE " + std::to_string(group) + "." + std::to_string(line);
    }
    app::ErrorManager* errors() override { return &errorManager; }
    bool isInputOn(std::int32_t) override { return false; }
    std::uint8_t attendantPayCause() override { return payCause; }
    std::uint32_t attendantPayHundredths() override { return payHundredths; }
    // One credit is 100 hundredths and the remainder is dropped: 1234 gives 12. The sample values
    // agree with this, as 1234500 hundredths are the 12345 that credits() returns.
    std::uint32_t hundredthsToCredits(std::uint32_t h) override { return h / 100; }
    std::uint32_t creditHundredths() override { return 1234500; }
    std::uint32_t credits() override { return 12345; }
    std::uint32_t totalBet() override { return 25; }
    std::uint32_t gameWinCredits() override { return 600; }
    std::uint32_t exchangeCoins() override { return 12; }
    std::uint32_t selectedGame() override { return 0; }
    std::uint32_t maxMedals() override { return 9999; }
    std::string mainBoardId() override { return "AAVE-01A12345678"; }
    // Writes the position whether or not there is a touch, so the result alone tells a caller that
    // one began. 640, 512 is the middle of the 1280 by 1024 picture.
    bool touchStarted(float& x, float& y) override
    {
        x = 640, y = 512;
        return touch;
    }
    bool mouseClicked(float&, float&) override { return false; }
    // The same engine for all objects; shootObjects gives it its reels before the first object is
    // created.
    app::SlotLogic* bonusReelEngine() override { return &engine; }
    std::uint32_t decaSchedule() override { return 0; }
    std::uint32_t doubleUpLimitChoice(std::uint32_t) override { return 0; }
    // Index 0 gives 8 credits a medal and index 7, the one rateIndex() reports, gives 1. The
    // subtraction is unsigned, so the index must not exceed 8.
    std::uint32_t creditsPerMedalOf(std::uint32_t i) override { return 8 - i; }
    std::uint32_t rateIndex() override { return 7; }
    void setRateIndex(std::uint32_t) override {}

    // Built with empty parts, since just its two text makers are used here.
    app::ProgramScreenServices program{app::ProgramScreenParts{}};
    std::uint8_t activeSet[5] = {};
    std::uint8_t counts[128 * 4] = {};
    app::ErrorBackupView backup;
    app::ErrorManager errorManager;
    app::SlotLogic engine;
    // Written by the attendantPay hook and read back through attendantPayCause() and
    // attendantPayHundredths().
    std::uint8_t payCause = 0;
    std::uint32_t payHundredths = 0;
    // Raised by the touch hook before an update and lowered by shootObjects at the end of the same
    // frame, so one touch is seen by one update.
    bool touch = false;
};

// An unchecked downcast. The caller must already have matched the object's class name, because a
// wrong type here is undefined behaviour rather than a null result.
template <class T> T& as(app::GameObject& o) { return static_cast<T&>(o); }

// The overlay's title selected, its core seeded, the debug setting on: what the overlay's pages need.
struct OverlayContext final : app::GameLogicContext {
    // The default title; shootObjects replaces it when the overlay's name is in kOverlayTitles,
    // before the logic and the pages are built from this context.
    std::uint8_t game = app::kGameZephyr;
    std::uint8_t selectedGame() const override { return game; }
    std::uint32_t coinBonusSlotSetting() const override { return 0; }
    std::int64_t currentTime() const override { return 1234; }
    bool debugDriversEnabled() const override { return true; }
};

// Each slot title's overlay by its class name, with the title and its core.
struct OverlayTitle {
    const char* overlay;
    std::uint8_t game;
    // Called for the matched title alone, to fill that title's entry in the catalogue.
    app::TitleLogicHooks (*hooks)();
};
constexpr OverlayTitle kOverlayTitles[] = {
    {"ObjectZPR_FrameParam", app::kGameZephyr, &app::zephyrLogicHooks},
    {"ObjectNCT_FrameParam", app::kGameNocturne, &app::nocturneLogicHooks},
    {"ObjectMSC_FrameParam", app::kGameMosaicDePico, &app::mosaicDePicoLogicHooks}};

} // namespace

// Writes a binary PPM: a text header, then three bytes a pixel with no padding between rows. The
// buffer must hold a finished copy of kWidth by kHeight pixels at four bytes each. A path that
// cannot be opened leaves the stream failed, which makes the result false.
bool savePpm(const std::string& path, const jasper::CopyBuffer& buffer)
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
    for (std::uint32_t y = 0; y < kHeight; ++y)
        for (std::uint32_t x = 0; x < kWidth; ++x) {
            // Rows are found by the buffer's pitch, which may be larger than 1280 * 4. Pixel (10,
            // 2) lies at 2 * pitch + 40.
            const std::uint8_t* p = buffer.getResult() + y * buffer.getPitch() + x * 4;
            // An A8R8G8B8 pixel lies in memory as blue, green, red, alpha, while PPM wants red
            // first. The colour 0xFF2980B9 is stored as B9 80 29 FF and written as 29 80 B9; alpha
            // is dropped.
            const char rgb[3] = {char(p[2]), char(p[1]), char(p[0])};
            out.write(rgb, 3);
        }
    return bool(out);
}

namespace {

// Regent's numbered displays: the ranking board's ten rows, the pay table climbing to the top, the win
// cut-in with each of its amounts and the small ranking; the LAST GAME page's cards. True for those objects.
bool showRegentState(const std::string& name, app::GameObject& o, std::uint32_t frame)
{
    // A matched name gives true on frames without a step too, so that showScreenState does not go
    // on to its other cases for this object.
    if (name == "ObjectRGN_Ranking") {
        auto& board = as<app::ObjectRGN_Ranking>(o);
        if (frame == 0) {
            board.setShown(true);
            // Both columns fall down the board: row 0 gets 30 and 123456, row 9 gets 3 and 12345.
            for (std::uint32_t row = 0; row < 10; ++row)
                board.setRow(row, 30 - 3 * row, 123456 / (row + 1));
            board.showBoard();
            board.showBase(0);
        } else if (frame == 30) {
            // The first base is hidden before the second is shown, so the two do not overlap. The
            // saved picture, taken at frame 44, has the second one.
            board.hideBase(0);
            board.showBase(1);
        }
    } else if (name == "ObjectRGN_PayTable") {
        auto& table = as<app::ObjectRGN_PayTable>(o);
        if (frame == 0) {
            table.showHighBet();
            // Lights level 29 first; the step to 28 at frame 15 is the climb, so a smaller number
            // is nearer the top.
            table.highlightLevel(29);
        } else if (frame == 15) {
            table.advanceToLevel(28);
        } else if (frame == 30) {
            table.resetToStart();
        }
    } else if (name == "ObjectRGN_LastGameCard") {
        // The LAST GAME page's cards as it lays them: a starting hand of fourteen, 20 pixels apart at a
        // quarter of their size, one greyed, and the exchange's two cards (the page's lines are the
        // menu's text, not this object's pictures).
        auto& cards = as<app::ObjectRGN_LastGameCard>(o);
        if (frame == 0) {
            static constexpr std::int32_t kHand[14] = {5, 19, 33, 47, 9, 23, 37, 51, 11, 25, 39, 0, 14, 52};
            for (std::int32_t k = 0; k < 14; ++k)
                cards.setCard(k, kHand[k], k == 3, 620.0f + 20.0f * float(k), 276.0f, 0.25f);
            // The hand fills slots 0 to 13, so the exchange's pair takes 14 and 15, 90 pixels
            // lower.
            cards.setCard(14, 1, false, 650, 366, 0.25f);
            cards.setCard(15, 12, false, 750, 366, 0.25f);
            cards.setDisplayOn(true);
        }
    } else if (name == "ObjectRGN_PlayMessage") {
        auto& m = as<app::ObjectRGN_PlayMessage>(o);
        if (frame == 0) {
            // The displays follow one another on the same object: the count, then the next win at
            // frame 10, closed at 20. Five frames pass before the result and the small ranking are
            // shown at 25.
            m.showRegalCount(12, 3, true);
        } else if (frame == 10) {
            m.showRegalNextWin(15, 123450, false);
        } else if (frame == 20) {
            m.closeWin();
        } else if (frame == 25) {
            m.showStreakResult(false, 12, 9876543);
            m.showRankingSmall(false, 3);
        }
    } else {
        return false;
    }
    return true;
}

// Zephyr's displays as its play shows them: the logo playing, the smoke rising and ending, an odds
// panel of ten rows opened, lit and closed on both screens, a line win, a lit pay cell. True for
// Zephyr's objects.
// Nocturne's doors as a game's choice offers them and Machinegun's monitors waiting.
bool showNocturneState(const std::string& name, app::GameObject& o, std::uint32_t frame)
{
    if (name == "ObjectNCT_BonusSelect") {
        // The attract demo's bonus opens the LEFT door before a game's doors are offered.
        auto& doors = as<app::ObjectNCT_BonusSelect>(o);
        // The doors are offered twice. The choice at frame 2 and the hiding at 25 run the opening
        // motion, and the second offer at 27 lasts to the end, so the saved picture shows the
        // doors as a player finds them.
        if (frame == 0 || frame == 27) {
            doors.setVisible(true);
            for (std::int32_t d = 0; d < 3; ++d)
                doors.setDoorAvailable(d);
        } else if (frame == 2) {
            doors.chooseDoor(0);
        } else if (frame == 25) {
            doors.setVisible(false);
        }
    } else if (name == "ObjectNCT_BonusMachinegun") {
        if (frame == 0) {
            auto& gun = as<app::ObjectNCT_BonusMachinegun>(o);
            gun.reset();
            gun.setVisible(true);
        }
    } else {
        return false;
    }
    return true;
}

// Steps at frames 0, 15, 20 and 30 leave time for the motions between them. What is started or
// closed at 30 has run for 14 frames when the picture is taken at frame 44.
bool showZephyrState(const std::string& name, app::GameObject& o, std::uint32_t frame)
{
    if (name == "ObjectZPR_Logo") {
        if (frame == 0)
            as<app::ObjectZPR_Logo>(o).playLogo();
    } else if (name == "ObjectZPR_BackSmoke") {
        if (frame == 0)
            as<app::ObjectZPR_BackSmoke>(o).playReelSmoke(true, 4);
        else if (frame == 30)
            as<app::ObjectZPR_BackSmoke>(o).playScreenSmoke(3);
    } else if (name == "ObjectZPR_HitSmoke") {
        // Unlike the back smoke, which changes to the screen smoke at frame 30, this one gets the
        // same call again with false, which ends it.
        if (frame == 0)
            as<app::ObjectZPR_HitSmoke>(o).playReelSmoke(true, 4);
        else if (frame == 30)
            as<app::ObjectZPR_HitSmoke>(o).playReelSmoke(false, 4);
    } else if (name == "ObjectZPR_BonusOdds") {
        auto& odds = as<app::ObjectZPR_BonusOdds>(o);
        if (frame == 0) {
            odds.setBonusCell(6); // bonus 1, ten rows
            odds.setProgressiveQualified(true);
            odds.showOdds(true);
            // The reel, meter and value calls take bonus 1, the bonus that cell 6 above belongs
            // to; they must change together with that cell.
            odds.setBonusReelVisible(1, true);
            odds.setBonusWinMeterVisible(1, true);
            odds.setBonusWinValue(1, 120);
        } else if (frame == 15) {
            // Rows count from 0, so 0 here and 9 at frame 20 are the first and last of the ten.
            odds.highlightOddsRow(0);
            odds.playMiniHighlight();
        } else if (frame == 20) {
            odds.highlightOddsRow(9);
        } else if (frame == 30) {
            odds.showOdds(false);
        }
    } else if (name == "ObjectZPR_BigBonusOdds") {
        auto& odds = as<app::ObjectZPR_BigBonusOdds>(o);
        if (frame == 0) {
            odds.selectBonus(1);
            // Runs the other way round from the small panel: unqualified with the last row lit,
            // then qualified with the first row lit at frame 20, so that both states of the
            // progressive are drawn.
            odds.setProgressiveQualified(false);
            odds.showBigOdds(true);
        } else if (frame == 15) {
            odds.highlightOddsRow(9);
            odds.playMiniHighlight();
        } else if (frame == 20) {
            odds.setProgressiveQualified(true);
            odds.highlightOddsRow(0);
        } else if (frame == 30) {
            odds.showBigOdds(false);
        }
    } else if (name == "ObjectZPR_PayLine") {
        if (frame == 0)
            as<app::ObjectZPR_PayLine>(o).showLineWin(3, 1234);
    } else if (name == "ObjectZPR_PayTable") {
        auto& table = as<app::ObjectZPR_PayTable>(o);
        if (frame == 0) {
            table.setPayTableShown(true);
            // Two cells in the same frame, so the second call meets a table that already has a lit
            // cell.
            table.highlightPayCell(26);
            table.highlightPayCell(0);
        } else if (frame == 30) {
            table.slidePayTable(false);
        }
    } else if (name == "ObjectZPR_ReelFrame") {
        if (frame == 0)
            as<app::ObjectZPR_ReelFrame>(o).playProgressivePrompt();
    } else {
        return false;
    }
    return true;
}

// Deca poker's judged table at two credits a hand: banners on hand 1 and on a small hand, the hit list
// with a class counted again, the pay table with a low and a high class lit. True for those objects.
bool showDecaState(const std::string& name, app::GameObject& o, std::uint32_t frame)
{
    // The suffix picks the variant with 12 hand classes instead of 14. The length test must come
    // first: for a name shorter than two characters, size() - 2 would wrap and compare would
    // throw.
    const bool bp = name.size() > 2 && name.compare(name.size() - 2, 2, "BP") == 0;
    // The casts look for shared base classes, so the variants of an object take the same branch
    // without their names being listed.
    if (auto* table = dynamic_cast<app::DecaUpPayTable*>(&o)) {
        if (frame == 0) {
            const app::GameLogicDCP pays(1, 0, 100, 2);
            // Classes count from 1. The pay is doubled for the two credits a hand, so a class
            // paying 25 shows 50 in its row.
            for (std::uint32_t c = 1; c <= (bp ? 12u : 14u); ++c)
                table->setRowValue(c, pays.getPay(bp ? 1 : 0, c, false) * 2);
            // Class 2 is the low one. The high one, 9 of 12 or 11 of 14, is three below the top
            // class in both variants.
            table->showHitStatic(2);
            table->showHit(bp ? 9 : 11);
            table->setBlink(true);
        }
        return true;
    }
    if (auto* banners = dynamic_cast<app::DecaHitEffectObject*>(&o)) {
        if (frame == 0) {
            banners->banners().setBetPerHand(2);
            // Hand 0 shows class 3 and hand 4 the top class, which is 12 or 14 by variant.
            banners->banners().showHandClass(0, 3);
            banners->banners().showHandClass(4, bp ? 12 : 14);
        }
        return true;
    }
    if (auto* list = dynamic_cast<app::DecaHitListObject*>(&o)) {
        // Adds class 2, then 4, then 2 again, so the third hit raises an existing entry's count
        // instead of adding a new one.
        if (frame == 0 || frame == 10 || frame == 20)
            list->list().addHit(frame == 10 ? 4 : 2);
        return true;
    }
    return false;
}

} // namespace

// Cases come in a fixed order: objects with steps at later frames first, then the titles' own
// functions, then the frame 0 check, then the objects that are set up once. A new object with
// later steps must be handled above that check.
void showScreenState(const std::string& name, app::GameObject& o, std::uint32_t frame, const ScreenStateHooks& hooks)
{
    // Frame 0 opens each screen; a few turn pages or tap later so that their other motions run too.
    if (name == "ObjectHelpFrame") {
        // Two pages forward, one back, then a jump from the index. The return at frame 35 leaves
        // ten updates, 35 to 44, for the turn to finish before the picture.
        auto& help = as<app::ObjectHelpFrame>(o);
        if (frame == 0)
            help.openHelp(true);
        else if (frame == 5 || frame == 10)
            help.nextPage();
        else if (frame == 15)
            help.prevPage();
        else if (frame == 20)
            help.jumpFromIndex(0);
        else if (frame == 35)
            help.backToFirst();
        return;
    }
    if (name == "ObjectTouchEffect") {
        // Touches at frames 0, 15 and 30, so the last effect is 14 frames old in the picture.
        if (frame % 15 == 0 && hooks.touch)
            hooks.touch();
        return;
    }
    // The first function that knows the object ends the search, and the rest are not asked.
    if (showZephyrState(name, o, frame) || showDecaState(name, o, frame) || showRegentState(name, o, frame) ||
        showNocturneState(name, o, frame))
        return;
    // What follows opens or starts things. Without this return it would run again before each of
    // the 45 updates and keep restarting them.
    if (frame != 0)
        return;
    // Tested by type, because each slot title has its own class over this base.
    if (auto* symbols = dynamic_cast<app::ObjectLastGameSymbols*>(&o)) {
        // A slot title's LAST GAME page: a window of five reels of three rows as the page lays it (51
        // pixels apart at a quarter of their size), every symbol of the title in turn, one framed.
        for (std::int32_t cell = 0; cell < 15; ++cell) {
            // Column is cell % 5 and row is cell / 5: cell 7 is column 2, row 1, at 702, 301. It
            // is the middle of the window and the one framed below.
            symbols->setSlotPosition(cell, 600 + 51 * (cell % 5), 250 + 51 * (cell / 5));
            symbols->setSlotScale(cell, 0.25f);
            // The remainder starts the symbols over when a title has fewer than fifteen: with ten,
            // cells 10 to 14 show symbols 0 to 4 again.
            symbols->setSlotSymbol(cell, cell % symbols->symbolCount());
            symbols->setSlotShown(cell, true);
        }
        symbols->setSlotFramed(7, true);
        symbols->setDisplayOn(true);
        return;
    }
    if (name == "ObjectDCP_LastGameCard") {
        // Deca poker's LAST GAME page: the first deal, 20 pixels apart at a fifth of their size, and a
        // drawn hand with a wild deuce (face 54) below it.
        auto& cards = as<app::ObjectLastGameCards>(o);
        static constexpr std::int32_t kDeal[5] = {0, 13, 26, 39, 12}, kHand[5] = {9, 22, 54, 48, 10};
        for (std::int32_t k = 0; k < 5; ++k) {
            // The deal takes slots 0 to 4 and the drawn hand 5 to 9. Both run from x 760 to 840,
            // the hand 60 pixels lower.
            cards.setCard(k, kDeal[k], false, 760.0f + 20.0f * float(k), 240.0f, 0.2f);
            cards.setCard(5 + k, kHand[k], k == 1, 760.0f + 20.0f * float(k), 300.0f, 0.2f);
        }
        cards.setDisplayOn(true);
        return;
    }
    // The error and attendant pay messages show state that the cabinet holds, so they are driven
    // through the hooks and not through the object. When the hook is absent their test fails and
    // the object stays as it started.
    if (name == "ObjectAdvertise")
        as<app::ObjectAdvertise>(o).play();
    else if (name == "ObjectBigWin")
        as<app::ObjectBigWin>(o).start(1234);
    else if (name == "ObjectErrorMessage" && hooks.errors != nullptr)
        hooks.errors->setActive(5);
    else if (name == "ObjectAttendantPayMessage" && hooks.attendantPay)
        hooks.attendantPay(1, 1234);
    else if (name == "ObjectWarning")
        as<app::ObjectWarning>(o).show();
    else if (name == "ObjectUpAdvertise") {
        as<app::ObjectUpAdvertise>(o).startAnimation();
        as<app::ObjectUpAdvertise>(o).setIdPanelVisible(true);
    } else if (name == "ObjectButtomFrame")
        as<app::ObjectButtomFrame>(o).setBankButtonState(0);
    else if (name == "ObjectCoinExchangeFrame") {
        auto& e = as<app::ObjectCoinExchangeFrame>(o);
        e.setShown(true, true);
        // The same number that ShotServices::exchangeCoins() reports, so the frame and the
        // services agree.
        e.setCoinCount(12);
        e.open();
    } else if (name == "ObjectMedalBank")
        as<app::ObjectMedalBank>(o).openWindow();
    else if (name == "ObjectDemoModeMenu") {
        as<app::ObjectDemoModeMenu>(o).setEntryText("DEMO ENTRY");
        as<app::ObjectDemoModeMenu>(o).setShown(true);
    } else if (name == "ObjectServiceMenu")
        as<app::ObjectServiceMenu>(o).setShown(true);
    else if (name == "ObjectSettingFrame")
        as<app::ObjectSettingFrame>(o).open(true);
    else if (name == "ObjectInitMessage") {
        as<app::ObjectInitMessage>(o).setLineState(0, 1);
        as<app::ObjectInitMessage>(o).setLineState(1, 2);
    } else if (name == "ObjectMicaViewer")
        as<app::ObjectMicaViewer>(o).setView(true);
    else if (name == "ObjectSystemMenu")
        as<app::ObjectSystemMenu>(o).setResetKeyWarning(true);
}

// Sets up fonts, parser, classes and factories, then takes each registered object through create,
// load, wait, start, 45 frames and release. A failure is printed and counted and the run goes on
// with the next object. Pages of a slot overlay count separately, so one object can add more than
// one.
int shootObjects(const ShotHost& host, const std::filesystem::path& outDir)
{
    glb::FontRegistry fonts;
    fonts.init({5, 1, 2048});
    // The first startup font is added by addFont and the other four by addFitFont; commit()
    // follows once all five are in.
    fonts.addFont(glb::kStartupFonts[0].slot, glb::kStartupFonts[0].name, glb::kStartupFonts[0].file);
    for (int i = 1; i < 5; ++i)
        fonts.addFitFont(glb::kStartupFonts[i].slot, glb::kStartupFonts[i].name, glb::kStartupFonts[i].file, nullptr);
    fonts.commit();
    glb::setFontRegistry(&fonts);
    glb::FontStringParser parser;
    glb::setFontStringParser(&parser);
    jade::ensureClasses();
    jade::jadeSystem::create(16, 10);
    app::createGameFactories();
    int failures = 0;
    {
        // Lives in its own block so that its destructor clears the services before the factories
        // are destroyed. One instance serves the whole run: an error or a pay cause set for one
        // object is not reset here for the next.
        ShotServices services;
        // A four-stop bonus strip for the coin exchange's reel.
        static const app::SlotStop strip[5] = {{1, 1}, {2, 1}, {3, 1}, {0, 1}, {app::kSlotEnd, 0}};
        // One reel followed by a null entry. The strip has its own end mark, kSlotEnd, after its
        // four stops.
        const app::SlotStop* reels[2] = {strip, nullptr};
        services.engine.setReels(reels, nullptr);
        // The lambdas hold services by reference and write the fields that its getters return, so
        // an object sees the new value in the update that follows.
        const ScreenStateHooks hooks{&services.errorManager,
                                     [&](std::uint8_t cause, std::uint32_t hundredths) {
                                         services.payCause = cause;
                                         services.payHundredths = hundredths;
                                     },
                                     [&] { services.touch = true; }};
        // Collects the names before anything is created. The walk takes the direct children of
        // GameObject's type record and does not descend further.
        std::vector<std::string> names;
        for (const app::GameDTIBase* r = app::GameObject::typeRecord().firstChild(); r; r = r->nextSibling())
            names.push_back(r->name());
        for (const std::string& name : names) {
            std::unique_ptr<app::GameObject> object(app::ObjectFactoryMap::createByName(name));
            // A null result from the factory and a failed load are reported alike. From here on,
            // each way out of the iteration calls release().
            if (!object || !object->load()) {
                std::fprintf(stderr, "datasetshots: %s does not load\n", name.c_str());
                ++failures;
                continue;
            }
            bool ready = false;
            // Loading needs the loader, the fonts and the device frame to be run, so waiting means
            // running them, at most 100 times. An object that is ready at once skips the loop.
            for (int i = 0; i < 100 && !(ready = object->isReady()); ++i) {
                host.loader->update();
                fonts.update();
                host.frame();
            }
            if (!ready) {
                std::fprintf(stderr, "datasetshots: %s never became ready\n", name.c_str());
                ++failures;
                object->release();
                continue;
            }
            object->onStart();
            // A new buffer for each object, so a finished copy from the previous one cannot be
            // taken for this one's.
            jasper::CopyBuffer buffer;
            buffer.setup(kWidth, kHeight, beryl::kPF_A8R8G8B8);
            // Long enough for the opening animations to settle (30 frames a second).
            constexpr int kFrames = 45;
            // The state is set before update() and drawn after it, so a step shows in its own
            // frame. 45 frames are one and a half seconds.
            for (int i = 0; i < kFrames; ++i) {
                // The pages turn back to the first before the picture.
                showScreenState(name, *object, std::uint32_t(i), hooks);
                object->update();
                object->draw(host.scene);
                // The system menu is a surface that others draw on, so it gets a sample box, line
                // and text here, again in each frame.
                if (name == "ObjectSystemMenu") {
                    auto& menu = as<app::ObjectSystemMenu>(*object);
                    menu.fillRect(100, 100, 600, 140, 0xFF2980B9u);
                    menu.drawLine(100, 150, 600, 150, 0xFFFFFFFFu);
                    menu.drawText(100, 100, ore::Color32(255, 255, 255, 255), "TEST MENU");
                }
                // Requested on the last frame and before host.frame(), which carries it out;
                // isDone() is tested after the loop.
                if (i == kFrames - 1)
                    host.scene->getScene()->requestCopyToBuffer(&buffer);
                host.frame();
                host.loader->update();
                fonts.update();
                services.touch = false;
            }
            const std::string path = (outDir / ("object-" + name + ".ppm")).string();
            // isDone() must be asked first, since savePpm reads the result without checking it.
            if (!buffer.isDone() || !savePpm(path, buffer)) {
                std::fprintf(stderr, "datasetshots: no frame for %s\n", path.c_str());
                ++failures;
            } else {
                std::printf("%s\n", path.c_str());
            }
            // The slot titles' debug overlay draws only over a debug page: its pages 1 to 7 with
            // its title's core and page built, "Select Stop Reel" on main reel 0.
            if (auto* overlay = dynamic_cast<app::ObjectSlotFrameParam*>(object.get())) {
                // Declared before the logic and the pages, which take it, so that it is destroyed
                // after them.
                OverlayContext context;
                app::TitleLogicCatalog catalog = app::standInTitleCatalog();
                for (const OverlayTitle& t : kOverlayTitles)
                    if (name == t.overlay) {
                        context.game = t.game;
                        catalog.titles[t.game] = t.hooks();
                    }
                app::GameLogicHolder logic(context, catalog);
                app::DebugPageHolder pages(context, catalog);
                logic.build();
                pages.build();
                services.errorManager.setActive(5); // one active row on the error page
                // The title may have no slot page; the overlay is then drawn without a menu
                // selection.
                if (app::SlotTitleDebugPage* page = pages.slotPage()) {
                    page->menu = 2;
                    page->item = 2;
                }
                // Starts at 1 because page 0 is not one of the debug pages.
                for (std::int32_t p = 1; p < app::ObjectSlotFrameParam::kPages; ++p) {
                    overlay->showPage(p);
                    jasper::CopyBuffer pageBuffer;
                    pageBuffer.setup(kWidth, kHeight, beryl::kPF_A8R8G8B8);
                    // The overlay is drawn without update(), so the state stays as the 45 frames
                    // left it. The copy is requested on the third frame, after two that let the
                    // page's texts and loads catch up.
                    for (int i = 0; i < 3; ++i) {
                        overlay->draw(host.scene);
                        if (i == 2)
                            host.scene->getScene()->requestCopyToBuffer(&pageBuffer);
                        host.frame();
                        host.loader->update();
                        fonts.update();
                    }
                    const std::string pagePath =
                        (outDir / ("object-" + name + "-page" + std::to_string(p) + ".ppm")).string();
                    if (!pageBuffer.isDone() || !savePpm(pagePath, pageBuffer)) {
                        std::fprintf(stderr, "datasetshots: no frame for %s\n", pagePath.c_str());
                        ++failures;
                    } else {
                        std::printf("%s\n", pagePath.c_str());
                    }
                }
                // Released in the reverse of the order in which they were built.
                pages.release();
                logic.release();
            }
            // One more device frame runs after release() while the object still exists; the
            // unique_ptr deletes it at the end of the iteration.
            object->release();
            host.frame();
        }
    }
    app::destroyGameFactories();
    jade::jadeSystem::destroy();
    // The parser and the registry are locals behind global pointers, so both pointers must be
    // cleared before returning.
    glb::setFontStringParser(nullptr);
    fonts.releaseAll();
    glb::setFontRegistry(nullptr);
    return failures;
}

} // namespace datasetshots
