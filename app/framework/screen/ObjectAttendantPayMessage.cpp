// The panel shown while an attendant pay is pending: its cause and the medals to pay by hand.
#include "framework/screen/ObjectAttendantPayMessage.h"

#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/ScreenServices.h"

namespace app {

// Draws a panel with the cause and amount of a pending pay. The services are asked again on each
// draw, so the panel comes and goes with the cause they report, without a call to this object.
// load makes the panel and text and fetches the guide line once, and update only turns the blink
// counter.
ObjectAttendantPayMessage::ObjectAttendantPayMessage() = default;
ObjectAttendantPayMessage::~ObjectAttendantPayMessage() = default;

const char* ObjectAttendantPayMessage::causeText(std::uint8_t cause)
{
    // The cause code is the index, so entries must keep their places; the size test below stops an
    // unknown code from reading past the end.
    static constexpr const char* kCauses[] = {"",           "MAX PAY MEDAL", "MAX MEDALS", "HOPPER SIZE",
                                              "CREDIT CLEAR", "MEDAL BANK DEPOSIT FAIL"};
    return cause < std::size(kCauses) ? kCauses[cause] : "";
}

bool ObjectAttendantPayMessage::load()
{
    _panel = std::make_unique<glb::SpriteHandle>(false, 1);
    _text = makeScreenText(kFontBold, 1024, 12, 14);
    ScreenServices* services = screenServices();
    _guideText = services != nullptr ? services->guideText(3, 0) : std::string();
    return true;
}

void ObjectAttendantPayMessage::update() { _blinkFrames = (_blinkFrames + 1) % 30; }

void ObjectAttendantPayMessage::draw(glb::SceneHandle* scene)
{
    // load makes the panel before the text and release drops both, so this one test covers the
    // panel too.
    if (!_text)
        return;
    ScreenServices* services = screenServices();
    const std::uint8_t cause = services != nullptr ? services->attendantPayCause() : 0;
    if (cause != 0) {
        _panel->setBlendEnable(true);
        _panel->putRect(160.0f, 620.0f, 960.0f, 100.0f, ore::Color32(0, 0, 0, 192));
        _panel->flush(scene);
        // No null test is needed here: a cause other than 0 can only have come from the services.
        const std::uint32_t amount = services->attendantPayHundredths();
        setBlinkColour(*_text, std::int32_t(_blinkFrames));
        _text->print(260.0f, 650.0f, "ATTENDANT PAY");
        _text->print(660.0f, 650.0f, _guideText.c_str());
        // Only the heading and guide line blink; the cause and amounts stay white.
        setWhite(*_text);
        _text->print(260.0f, 670.0f, causeText(cause));
        _text->print(260.0f, 690.0f, screenFormat("%8lu MEDAL(S)", static_cast<unsigned long>(amount / 100)).c_str());
        // An amount of 1205 prints 12 medals above and leaves 5, shown in credits and as 0.05
        // medals.
        const std::uint32_t remainder = amount % 100;
        if (remainder != 0) {
            _text->print(260.0f, 710.0f,
                         screenFormat("REMAINDER %8lu CREDIT(S)",
                                    static_cast<unsigned long>(services->hundredthsToCredits(remainder)))
                             .c_str());
            // Two digits, so that five hundredths read 0.05 and not 0. 5.
            _text->print(560.0f, 710.0f,
                         screenFormat("(0.%02lu MEDAL(S))", static_cast<unsigned long>(remainder)).c_str());
        }
    }
    _text->draw(scene);
}

bool ObjectAttendantPayMessage::release()
{
    _panel.reset();
    _text.reset();
    return true;
}

} // namespace app
