// What the shared screen objects read and print through outside the framework: font texts, backed-up values, guide texts.
#include "framework/screen/ScreenServices.h"

#include <cstdarg>
#include <cstdio>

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
