// Screen object tests: installed services that record every printed text and answer with the values a test sets.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/ErrorManager.h"
#include "framework/screen/ScreenServices.h"

namespace screen_test {

// Stands in for the services that screen objects call, so a test can set their inputs as plain
// fields and read back what they printed. Constructing RecordingServices installs it for the whole
// process and destroying it uninstalls it. Objects get their texts from makeText() and own them,
// while the services keep raw pointers for lookup by font. A print waits in pending until draw()
// moves it to drawn, which is what at() and find() search, so a test must draw before it looks.
struct Printed {
    float x, y;
    std::string text;
    float colour[4];
    bool red() const { return colour[0] == 1.0f && colour[1] == 0.0f; }
};

// Keeps what was printed since its last draw, and the prints of that draw.
class RecordingText final : public app::ScreenText {
public:
    explicit RecordingText(std::string font) : font(std::move(font)) {}
    void setFontSize(std::uint32_t w, std::uint32_t h) override
    {
        width = w;
        height = h;
    }
    void setColor(float r, float g, float b, float a) override
    {
        colour[0] = r;
        colour[1] = g;
        colour[2] = b;
        colour[3] = a;
    }
    void print(float x, float y, const char* text) override
    {
        // The colour is copied with the print, so a later setColor() does not change texts already
        // printed.
        pending.push_back({x, y, text, {colour[0], colour[1], colour[2], colour[3]}});
    }
    void draw(glb::SceneHandle*) override
    {
        drawn = std::move(pending);
        pending.clear();
        ++draws;
    }
    // The text printed at (x, y) in the last draw, or "<none>".
    std::string at(float x, float y) const
    {
        // Coordinates are compared exactly, so a test must pass the same float values as the
        // object. With two prints at one place the first wins.
        for (const auto& p : drawn)
            if (p.x == x && p.y == y)
                return p.text;
        return "<none>";
    }
    // The pointer leads into drawn and is valid until the next draw().
    const Printed* find(const std::string& text) const
    {
        for (const auto& p : drawn)
            if (p.text == text)
                return &p;
        return nullptr;
    }

    std::string font;
    std::uint32_t width = 0, height = 0;
    float colour[4] = {1, 1, 1, 1};
    std::vector<Printed> pending, drawn;
    int draws = 0;
};

// Keep one alive at a time: a second replaces the first, and whichever is destroyed leaves no
// services installed.
class RecordingServices final : public app::ScreenServices {
public:
    RecordingServices()
    {
        // The view has to point at the two arrays before init() receives it. They are members
        // here, so they live as long as the manager that uses them.
        errorBackup.activeSet = activeSet;
        errorBackup.counts = counts;
        errorManager.init(errorBackup, nullptr);
        app::setScreenServices(this);
    }
    ~RecordingServices() override { app::setScreenServices(nullptr); }

    std::unique_ptr<app::ScreenText> makeText(const char* font, std::uint32_t) override
    {
        auto text = std::make_unique<RecordingText>(font);
        // The pointer stays in the list after the object deletes its text, so look a font up while
        // the texts made since are still alive.
        texts.push_back(text.get());
        return text;
    }
    std::string guideText(std::uint32_t group, std::uint32_t line) override
    {
        return "guide " + std::to_string(group) + "." + std::to_string(line);
    }
    app::ErrorManager* errors() override { return &errorManager; }
    // An input the test never set is added by operator[] as false and so reads as off.
    bool isInputOn(std::int32_t input) override { return inputs[input]; }
    std::uint8_t attendantPayCause() override { return payCause; }
    std::uint32_t attendantPayHundredths() override { return payHundredths; }
    // Two credits per medal in these tests.
    std::uint32_t hundredthsToCredits(std::uint32_t h) override { return h / 50; }
    std::uint32_t creditHundredths() override { return credit; }
    // Credit is held in hundredths and the division drops the rest: 125 gives 2 credits.
    std::uint32_t credits() override { return credit / 50; }
    std::uint32_t totalBet() override { return bet; }
    std::uint32_t gameWinCredits() override { return win; }
    std::uint32_t exchangeCoins() override { return coins; }
    std::uint32_t selectedGame() override { return game; }
    std::uint32_t maxMedals() override { return maxMedalsValue; }
    std::string mainBoardId() override { return boardId; }
    // Debug texts are found with text("debug").
    std::unique_ptr<app::ScreenText> makeDebugText(std::uint32_t) override { return makeText("debug", 0); }
    bool touchStarted(float& x, float& y) override { return event(touch, x, y); }
    bool mouseClicked(float& x, float& y) override { return event(click, x, y); }
    struct Event {
        bool on = false;
        float x = 0, y = 0;
    };
    // Without an event x and y keep the caller's values. Reading does not clear the event, so it
    // repeats until the test turns it off.
    static bool event(const Event& e, float& x, float& y)
    {
        if (e.on) {
            x = e.x;
            y = e.y;
        }
        return e.on;
    }
    Event touch, click; // this frame's, set by the test
    app::SlotLogic* bonusReelEngine() override { return engine; }
    app::SlotLogic* engine = nullptr;
    std::uint32_t decaSchedule() override { return schedule; }
    std::uint32_t doubleUpLimitChoice(std::uint32_t) override { return limitChoice; }
    std::uint32_t schedule = 0, limitChoice = 0;
    // Index 7 is 1 credit a medal, each lower index one more.
    std::uint32_t creditsPerMedalOf(std::uint32_t i) override { return 8 - i; }
    std::uint32_t rateIndex() override { return rate; }
    // Writes the field that tests set and read, so they see a rate the object has corrected.
    void setRateIndex(std::uint32_t i) override { rate = i; }
    std::uint32_t rate = 7;
    bool keyPressed(std::uint32_t key) override { return keys.count(key) != 0; }
    glb::MovieChannelSet* movieChannels() override { return movies; }
    std::set<std::uint32_t> keys; // this frame's presses, set by the test
    glb::MovieChannelSet* movies = nullptr;

    // The last text made with this font.
    RecordingText* text(const std::string& font) const
    {
        // Searches from the newest, so a font made twice gives the later text.
        for (auto it = texts.rbegin(); it != texts.rend(); ++it)
            if ((*it)->font == font)
                return *it;
        return nullptr;
    }

    std::uint8_t activeSet[5] = {};
    std::uint8_t counts[128 * 4] = {};
    app::ErrorBackupView errorBackup;
    app::ErrorManager errorManager;
    std::map<std::int32_t, bool> inputs;
    std::uint8_t payCause = 0;
    std::uint32_t payHundredths = 0, credit = 0, bet = 0, win = 0, coins = 0, game = 0, maxMedalsValue = 9999;
    std::string boardId = "AAVE-01A12345678";
    std::vector<RecordingText*> texts; // owned by the objects
};

} // namespace screen_test
