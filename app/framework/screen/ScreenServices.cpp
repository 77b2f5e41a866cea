// What the shared screen objects read and print through outside the framework: font texts, backed-up values, guide texts.
#include "framework/screen/ScreenServices.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "glyphs/CodeUtils.h"

namespace app {

namespace {

ScreenServices* installed = nullptr; // ORDER SCREENSERVICES: installed by start-up, cleared at shut-down

class SilentText final : public ScreenText {
public:
    void setFontSize(std::uint32_t, std::uint32_t) override {}
    void setColor(float, float, float, float) override {}
    void print(float, float, const char*) override {}
    void draw(glb::SceneHandle*) override {}
};

} // namespace

void setScreenServices(ScreenServices* services) { installed = services; }
ScreenServices* screenServices() { return installed; }

std::unique_ptr<ScreenText> makeScreenText(const char* font, std::uint32_t capacity, std::uint32_t width,
                                           std::uint32_t height)
{
    std::unique_ptr<ScreenText> text = installed != nullptr ? installed->makeText(font, capacity) : nullptr;
    if (!text)
        text = std::make_unique<SilentText>();
    text->setFontSize(width, height);
    // The cabinet's texts are printable ASCII: their glyphs are rendered here, at load, so a
    // message first shown in play (a REGAL streak's, a bonus's) renders and allocates nothing.
    text->prepare(" !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~");
    return text;
}

std::unique_ptr<ScreenText> makeDebugScreenText(std::uint32_t capacity)
{
    std::unique_ptr<ScreenText> text = installed != nullptr ? installed->makeDebugText(capacity) : nullptr;
    if (!text)
        text = std::make_unique<SilentText>();
    return text;
}

std::string toMultiByte(const char16_t* wide)
{
    std::string out;
    toMultiByte(wide, out);
    return out;
}

void toMultiByte(const char16_t* wide, std::string& out)
{
    out.clear();
    if (wide == nullptr)
        return;
    // Converted a piece at a time through fixed room: each unit converts on its own, and the
    // text ends at the first unit that converts to nothing, as one whole conversion would.
    constexpr std::size_t kPiece = 128;
    garnet::CodeUtils::u16 source[kPiece + 1];
    char bytes[2 * kPiece + 1];
    for (std::size_t at = 0; wide[at] != 0;) {
        std::size_t units = 0;
        for (; units < kPiece && wide[at + units] != 0; ++units)
            source[units] = garnet::CodeUtils::u16(wide[at + units]);
        source[units] = 0;
        at += units;
        const garnet::CodeUtils::i32 written = garnet::CodeUtils::utf16ToSjis(
            reinterpret_cast<garnet::CodeUtils::u8*>(bytes), source, garnet::CodeUtils::i32(sizeof bytes));
        const std::size_t length = std::char_traits<char>::length(bytes);
        out.append(bytes, length);
        if (written < 0 || length < std::size_t(written)) // a NUL byte among them ended the text
            return;
    }
}

void setBlinkColour(ScreenText& text, std::int32_t blinkFrames)
{
    if (blinkFrames < 15)
        text.setColor(1.0f, 1.0f, 1.0f, 1.0f);
    else
        text.setColor(1.0f, 0.0f, 0.0f, 1.0f);
}

void setWhite(ScreenText& text) { text.setColor(1.0f, 1.0f, 1.0f, 1.0f); }

std::string screenFormat(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? std::string() : std::string(buffer);
}

} // namespace app
