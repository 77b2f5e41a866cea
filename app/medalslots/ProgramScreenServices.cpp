// The program's screen services: font texts over the font registry, backup blocks 0 and 1, the error texts, the cabinet inputs and the pointer.
#include "ProgramScreenServices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "GameLib/DebugFontHandle.h"
#include "GameLib/FontRegistry.h"
#include "GameLib/FontTextHandle.h"
#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/DeviceRegistry.h"
#include "cabinet/InputDevices.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemContext.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/ErrorStringTable.h"
#include "framework/ModeCabinet.h"

namespace app {

namespace {

// Gives the program's screens their texts and read values, with a plain fallback wherever a part
// in parts_ is missing. Text objects come from makeText() or makeDebugText(); a screen sets size
// and colour, prints, then calls draw(), which for font texts also ends the frame's set of prints.
// The value queries read the backup blocks directly on each call and keep no copy. This helper
// turns a colour part into a byte: 0.5 gives 127.5 + 0.5 = 128, and the clamp keeps 2.0 at 255.
std::uint8_t toByte(float v) { return std::uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A font text handle keeps one printed string; a screen text may print
// several in a frame, so each print of the frame gets its own handle, kept
// for the next frames.
class FontScreenText final : public ScreenText {
public:
    FontScreenText(std::uint16_t slot, std::uint32_t capacity) : slot_(slot), capacity_(std::int32_t(capacity)) {}

    void setFontSize(std::uint32_t width, std::uint32_t height) override
    {
        // Capped before the narrowing to 16 bits: 70000 becomes 65535, where the cast alone would
        // give 4464.
        width_ = std::uint16_t(std::min<std::uint32_t>(width, 0xFFFF));
        height_ = std::uint16_t(std::min<std::uint32_t>(height, 0xFFFF));
    }
    void setColor(float red, float green, float blue, float alpha) override
    {
        colour_ = ore::Color32(toByte(red), toByte(green), toByte(blue), toByte(alpha));
    }
    void print(float x, float y, const char* text) override
    {
        // A null text takes no handle, so used_ counts only handles that hold a print of this
        // frame.
        if (text == nullptr)
            return;
        // used_ never exceeds handles_.size(). With two handles kept from earlier frames, the
        // third print finds used_ == 2 and adds one; later frames with three prints make none.
        if (used_ == handles_.size())
            handles_.push_back(std::make_unique<glb::FontTextHandle>(slot_, capacity_));
        glb::FontTextHandle& handle = *handles_[used_++];
        // Set on every print, because a reused handle still carries the colour and size of its
        // last text. A later setColor() or setFontSize() does not touch texts already printed in
        // this frame.
        handle.setColor(colour_);
        handle.setFontSize(width_, height_);
        handle.print(x, y, text);
    }
    void draw(glb::SceneHandle* scene) override
    {
        // Stops at used_, not at the end of the vector: handles beyond it hold texts from a busier
        // frame that must not show again.
        for (std::size_t i = 0; i < used_; ++i)
            handles_[i]->draw(scene);
        // Starts the next frame at handle 0. A text therefore has to be printed again for each
        // draw(), and without a draw() the prints keep adding handles.
        used_ = 0;
    }
    void prepare(const char* text) override
    {
        // The handle the first print of a frame takes, made now.
        if (handles_.empty())
            handles_.push_back(std::make_unique<glb::FontTextHandle>(slot_, capacity_));
        // The size goes in before the text, as in print(). used_ is left alone, so the prepared
        // handle is still the one the next frame's first print takes.
        handles_[0]->setFontSize(width_, height_);
        handles_[0]->prepare(text);
    }

private:
    std::uint16_t slot_;
    std::int32_t capacity_;
    std::uint16_t width_ = 24, height_ = 24;
    ore::Color32 colour_ = ore::Color32(255, 255, 255, 255);
    // Grows to the largest number of prints between two draws and is not shrunk. The handles are
    // held by pointer, so growth does not move them.
    std::vector<std::unique_ptr<glb::FontTextHandle>> handles_;
    std::size_t used_ = 0;
};

// One handle takes all the prints. Size and alpha are ignored, so code that fades or scales a
// ScreenText sees no effect here.
class DebugScreenText final : public ScreenText {
public:
    explicit DebugScreenText(std::uint32_t capacity) : handle_(capacity) {}
    void setFontSize(std::uint32_t, std::uint32_t) override {}
    void setColor(float red, float green, float blue, float) override
    {
        red_ = red;
        green_ = green;
        blue_ = blue;
    }
    void print(float x, float y, const char* text) override
    {
        // The text goes in as an argument of "%s", so a percent sign in it is printed and not read
        // as a format.
        if (text != nullptr)
            handle_.printf(x, y, red_, green_, blue_, "%s", text);
    }
    void draw(glb::SceneHandle* scene) override { handle_.draw(scene); }

private:
    glb::DebugFontHandle handle_;
    float red_ = 1.0f, green_ = 1.0f, blue_ = 1.0f;
};

} // namespace

std::unique_ptr<ScreenText> ProgramScreenServices::makeText(const char* font, std::uint32_t capacity)
{
    glb::FontRegistry* fonts = glb::fontRegistry();
    if (fonts == nullptr || font == nullptr)
        return nullptr;
    const std::uint16_t slot = fonts->findFont(font);
    // The registry answers slot 0 for unknown names; only the glyph database may be asked for as such.
    if (slot == 0 && std::strcmp(font, glb::kStartupFonts[0].name) != 0)
        return nullptr;
    // A capacity of 0 is raised to 1, as in makeDebugText(). The caller owns the text and must be
    // ready for the null returned above.
    return std::make_unique<FontScreenText>(slot, capacity == 0 ? 1 : capacity);
}

std::string ProgramScreenServices::guideText(std::uint32_t group, std::uint32_t line)
{
    const std::string* text = parts_.errorTexts ? parts_.errorTexts->getExtra(group, line) : nullptr;
    // Returns a copy, so the caller holds no pointer into the table. A missing line and an empty
    // one look the same.
    return text ? *text : std::string();
}

bool ProgramScreenServices::isInputOn(std::int32_t input) { return parts_.cabinet && parts_.cabinet->isInputOn(input); }

std::uint8_t ProgramScreenServices::attendantPayCause()
{
    return parts_.backup ? parts_.backup->common()->data()[common_offset::HandPayCause] : 0;
}

std::uint32_t ProgramScreenServices::attendantPayHundredths()
{
    // The amount is stored as four bytes, lowest first: 10 27 00 00 in hex reads as 0x2710, or
    // 10000 hundredths.
    return parts_.backup ? le::get32(parts_.backup->common()->data() + common_offset::HandPayAmount) : 0;
}

std::uint32_t ProgramScreenServices::hundredthsToCredits(std::uint32_t hundredths)
{
    return parts_.backup ? parts_.backup->common()->hundredthsToCredits(hundredths) : 0;
}

std::uint32_t ProgramScreenServices::creditHundredths()
{
    return parts_.backup ? parts_.backup->common()->getCreditHundredths() : 0;
}

std::uint32_t ProgramScreenServices::credits() { return parts_.backup ? parts_.backup->common()->getCredits() : 0; }

std::uint32_t ProgramScreenServices::totalBet() { return parts_.backup ? parts_.backup->common()->getTotalBet() : 0; }

std::uint32_t ProgramScreenServices::gameWinCredits()
{
    return parts_.backup ? le::get32(parts_.backup->common()->data() + common_offset::GameWin) : 0;
}

std::uint32_t ProgramScreenServices::exchangeCoins()
{
    return parts_.backup ? parts_.backup->common()->getExchangeCoinCount() : 0;
}

std::uint32_t ProgramScreenServices::selectedGame()
{
    return parts_.backup ? parts_.backup->settingVersion()->getSelectedGame() : 0;
}

std::uint32_t ProgramScreenServices::maxMedals()
{
    return parts_.backup ? parts_.backup->settingVersion()->getMaxMedals() : 0;
}

std::string ProgramScreenServices::mainBoardId()
{
    std::string id = parts_.system ? parts_.system->getMainId() : std::string();
    // Cuts a longer id to its first 16 characters; a shorter one is not padded, and without a
    // system context the id is empty.
    if (id.size() > 16)
        id.resize(16);
    return id;
}

std::unique_ptr<ScreenText> ProgramScreenServices::makeDebugText(std::uint32_t capacity)
{
    return std::make_unique<DebugScreenText>(capacity == 0 ? 1 : capacity);
}

bool ProgramScreenServices::touchStarted(float& x, float& y)
{
    TouchPanelManager* touch = parts_.devices ? parts_.devices->getTouchPanel() : nullptr;
    if (touch == nullptr || !touch->isTouchStarted())
        return false;
    // x and y are written only when the answer is true; otherwise the caller's values stay.
    // mouseClicked() keeps the same rule.
    x = float(touch->getTouchX());
    y = float(touch->getTouchY());
    return true;
}

bool ProgramScreenServices::mouseClicked(float& x, float& y)
{
    if (parts_.mouse == nullptr || !parts_.mouse->isButtonPressed(0))
        return false;
    x = float(parts_.mouse->pointerX());
    y = float(parts_.mouse->pointerY());
    return true;
}

std::uint32_t ProgramScreenServices::decaSchedule()
{
    BackupMemory* block = parts_.backup ? parts_.backup->getBlock(titleBlockIndex(TitleDCP, TitleBlockCommon)) : nullptr;
    // Any non-zero byte becomes 1, so a stored 3 also answers 1; a missing block answers 0.
    return block && block->data()[dcp_common::Schedule] != 0 ? 1 : 0;
}

std::uint32_t ProgramScreenServices::doubleUpLimitChoice(std::uint32_t title)
{
    // The title is checked before it is used to work out a block index. TitleCount itself is
    // already out of range.
    if (title >= TitleCount || parts_.backup == nullptr)
        return 0;
    BackupMemory* block = parts_.backup->getBlock(titleBlockIndex(title, TitleBlockSetting));
    return block ? block->data()[setting_offset::TryLimit] : 0;
}

std::uint32_t ProgramScreenServices::creditsPerMedalOf(std::uint32_t rateIndex)
{
    std::uint32_t medals = 0, credits = 0;
    // Called on the class, not on the backup, so this answers even when parts_.backup is null.
    BackupCommon::getDenomination(rateIndex, medals, credits);
    return credits;
}

std::uint32_t ProgramScreenServices::rateIndex() { return parts_.backup ? parts_.backup->common()->getRateIndex() : 0; }

void ProgramScreenServices::setRateIndex(std::uint32_t index)
{
    // Without a backup the new index is dropped, and rateIndex() goes on answering 0. The range is
    // not checked here.
    if (parts_.backup)
        parts_.backup->common()->setRateIndex(index);
}

} // namespace app
