// What the shared screen objects read and print through outside the framework: font texts, backed-up values, guide texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace glb {
class MovieChannelSet;
class SceneHandle;
} // namespace glb

namespace app {

class ErrorManager;
class SlotLogic;

// One font text of a screen object. Texts are printed as given (never used as
// a format); draw submits what was printed since the last draw and starts empty.
class ScreenText {
public:
    virtual ~ScreenText() = default;
    virtual void setFontSize(std::uint32_t width, std::uint32_t height) = 0;
    virtual void setColor(float red, float green, float blue, float alpha) = 0;
    virtual void print(float x, float y, const char* text) = 0;
    virtual void draw(glb::SceneHandle* scene) = 0;
    // Makes the glyphs of text ready at the current size, printing nothing.
    virtual void prepare(const char* text) { (void)text; }
};

// The program installs one over the font registry, the backup blocks, the
// error string table and the system context; without one the objects print
// nothing and read zeros.
class ScreenServices {
public:
    virtual ~ScreenServices() = default;
    // Null when the font is unknown; the object then prints nothing.
    virtual std::unique_ptr<ScreenText> makeText(const char* font, std::uint32_t capacity) = 0;
    // Line j of further text group k of the error string table; empty when absent.
    virtual std::string guideText(std::uint32_t group, std::uint32_t line) = 0;
    virtual ErrorManager* errors() = 0;
    virtual bool isInputOn(std::int32_t input) = 0;

    // Backup block 0 and 1.
    virtual std::uint8_t attendantPayCause() = 0;
    virtual std::uint32_t attendantPayHundredths() = 0;
    virtual std::uint32_t hundredthsToCredits(std::uint32_t hundredths) = 0;
    virtual std::uint32_t creditHundredths() = 0;
    virtual std::uint32_t credits() = 0;
    virtual std::uint32_t totalBet() = 0;
    virtual std::uint32_t gameWinCredits() = 0;
    virtual std::uint32_t exchangeCoins() = 0;
    virtual std::uint32_t selectedGame() = 0;
    virtual std::uint32_t maxMedals() = 0;

    // The main board's identification text (at most 16 characters).
    virtual std::string mainBoardId() = 0;
    // A debug-font text (the object prints nothing when null).
    virtual std::unique_ptr<ScreenText> makeDebugText(std::uint32_t capacity) = 0;
    // A touch that began, or a press of mouse button 0, in this frame; false for neither.
    virtual bool touchStarted(float& x, float& y) = 0;
    virtual bool mouseClicked(float& x, float& y) = 0;
    // The common slot core's reel engine (the coin-exchange bonus reel); null before it is built.
    virtual SlotLogic* bonusReelEngine() = 0;
    // Deca poker's selected schedule (0 or 1), which picks its help pages.
    virtual std::uint32_t decaSchedule() = 0;
    // The double-up try-limit choice of a title's settings block (byte 4).
    virtual std::uint32_t doubleUpLimitChoice(std::uint32_t title) = 0;
    // Credits per medal of a credit-rate index (BackupCommon::getDenomination), and block 0's current index.
    virtual std::uint32_t creditsPerMedalOf(std::uint32_t rateIndex) = 0;
    virtual std::uint32_t rateIndex() = 0;
    virtual void setRateIndex(std::uint32_t index) = 0;
    // Only the debug objects use these: a keyboard key (by index) pressed in
    // this frame, and the current screen's movie channels (null when none).
    virtual bool keyPressed(std::uint32_t key)
    {
        (void)key;
        return false;
    }
    virtual glb::MovieChannelSet* movieChannels() { return nullptr; }
};

// The caller keeps ownership; null goes back to the defaults.
void setScreenServices(ScreenServices* services);
ScreenServices* screenServices();

// A text of the installed services with its size set, or a silent one.
std::unique_ptr<ScreenText> makeScreenText(const char* font, std::uint32_t capacity, std::uint32_t width,
                                           std::uint32_t height);

std::unique_ptr<ScreenText> makeDebugScreenText(std::uint32_t capacity);

// Wide (UTF-16) text as the cabinet's multi-byte (Shift-JIS) text.
std::string toMultiByte(const char16_t* wide);
// The same into out, which keeps its room: no memory taken once out has held as long a text.
void toMultiByte(const char16_t* wide, std::string& out);

// The cabinet's two fonts.
inline constexpr const char* kFontBold = "FiT1KNewRodin-B-U";
inline constexpr const char* kFontLight = "FiTRodinL-U";

// Blinking cabinet texts: white for 15 frames, then red for 15 (30 fps).
void setBlinkColour(ScreenText& text, std::int32_t blinkFrames);
void setWhite(ScreenText& text);

// printf into a string, for texts whose format is the object's own.
std::string screenFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace app
