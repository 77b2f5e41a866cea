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
    if (wide == nullptr)
        return std::string();
    std::size_t units = 0;
    while (wide[units] != 0)
        ++units;
    std::vector<garnet::CodeUtils::u16> source(wide, wide + units + 1);
    std::string out(units * 2 + 1, '\0');
    garnet::CodeUtils::utf16ToSjis(reinterpret_cast<garnet::CodeUtils::u8*>(out.data()), source.data(),
                                   garnet::CodeUtils::i32(out.size()));
    out.resize(std::char_traits<char>::length(out.c_str()));
    return out;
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
