// The start-up check list of the loading screen: five main lines and the network test's sub-lines.
#include "framework/screen/ObjectInitMessage.h"

#include "framework/screen/ScreenServices.h"

namespace app {

namespace {
// Prints the start-up check list from states that callers set line by line. The setters only store
// a number; draw turns it into a word on each frame, and the frame counter advanced by update
// drives the spinner and the blinking. The sub-lines hang on the last main line and appear once
// its state is not 0.
constexpr const char* kLabels[ObjectInitMessage::kLines] = {"LOADING", "STARTUP MODE", "I/O BOARD COM",
                                                             "Pluma CARD READER", "POWER-ON NETWORK TEST"};
// Shift-JIS full-width marks of the spinning "in progress" word.
constexpr const char* kSpinner[4] = {"\x81\x62", "\x81\x5E", "\x81\x5B", "\x81\x5F"};
// Indexed like _subStates; draw starts at index 3, so the first three entries are not printed even
// when their states are set.
constexpr const char* kSubLabels[ObjectInitMessage::kSubLines] = {"", "", "", "Pluma", "MEDAL BANK DNS",
                                                                  "MEDAL BANK CONNECTION",
                                                                  "MEDAL BANK COMMUNICATION"};
} // namespace

ObjectInitMessage::ObjectInitMessage() = default;
ObjectInitMessage::~ObjectInitMessage() = default;

bool ObjectInitMessage::load()
{
    _text = makeScreenText(kFontBold, 1024, 16, 16);
    return true;
}

// A line or state out of range is ignored, which lets draw index kWords, with its 7 entries,
// unchecked.
void ObjectInitMessage::setLineState(std::uint32_t line, std::uint32_t state)
{
    if (line < kLines && state < 7)
        _lineStates[line] = state;
}

// The limit of 5 matches kSubWords in draw and must change with it.
void ObjectInitMessage::setSubLineState(std::uint32_t line, std::uint32_t state)
{
    if (line < kSubLines && state < 5)
        _subStates[line] = state;
}

void ObjectInitMessage::draw(glb::SceneHandle* scene)
{
    if (!_text)
        return;
    setWhite(*_text);
    for (std::uint32_t i = 0; i < kLines; ++i) {
        const std::uint32_t state = _lineStates[i];
        if (state == 0)
            continue;
        const float y = 200.0f + 20.0f * float(i);
        _text->print(200.0f, y, kLabels[i]);
        static constexpr const char* kWords[7] = {nullptr, nullptr, nullptr, ":OK", ":NG", ":SERVER", ":CLIENT"};
        // State 1 shows the spinner, one mark further per update; state 2 has a null word and
        // leaves the label alone.
        if (state == 1)
            _text->print(700.0f, y, screenFormat(":%s", kSpinner[_frames % 4]).c_str());
        else if (kWords[state] != nullptr)
            _text->print(700.0f, y, kWords[state]);
    }
    if (_lineStates[4] != 0) {
        for (std::uint32_t j = 3; j < kSubLines; ++j) {
            const float y = 300.0f + 20.0f * float(j);
            _text->print(220.0f, y, kSubLabels[j]);
            _text->print(700.0f, y, "...");
            static constexpr const char* kSubWords[5] = {"", "CHECK", "N/A", "GOOD", "BAD"};
            const std::uint32_t state = _subStates[j];
            // "CHECK" blinks: shown for the first 15 frames of every 30.
            const char* word = state == 1 && _frames % 30 >= 15 ? "" : kSubWords[state];
            _text->print(720.0f, y, word);
        }
    }
    _text->draw(scene);
}

bool ObjectInitMessage::release()
{
    _text.reset();
    return true;
}

} // namespace app
