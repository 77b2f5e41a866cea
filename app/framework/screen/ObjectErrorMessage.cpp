// The error overlay: the active cabinet errors one after another, open doors and two warnings.
#include "framework/screen/ObjectErrorMessage.h"

#include "GameLib/DebugFontHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/ErrorManager.h"
#include "framework/screen/ScreenServices.h"

namespace app {

namespace {
// Draws up to two dark panels with text over the screen: one cycles through the active errors, the
// other lists open doors and warnings. The door inputs and the error list are polled on each draw,
// while the warnings and the data fault are flags set from outside. The blink advances in
// update(), but the time an error stays up is counted in draw calls. Both halves print into one
// shared text object, which draw() sends to the scene after the panels.
constexpr std::uint32_t kErrorRows = 38;
constexpr ore::Color32 kPanelColour(0, 0, 0, 192);
} // namespace

ObjectErrorMessage::ObjectErrorMessage() = default;
// Defined here because the header only forward declares the types its smart pointers delete.
ObjectErrorMessage::~ObjectErrorMessage() = default;

bool ObjectErrorMessage::load()
{
    _errorPanel = std::make_unique<glb::SpriteHandle>(false, 1);
    _doorPanel = std::make_unique<glb::SpriteHandle>(false, 1);
    _text = makeScreenText(kFontBold, 1024, 12, 14);
    ScreenServices* services = screenServices();
    // Groups 0, 1, 2 and 4 line 0, then group 5 lines 0 and 1.
    static constexpr std::uint32_t kGuide[6][2] = {{0, 0}, {1, 0}, {2, 0}, {4, 0}, {5, 0}, {5, 1}};
    // The texts are fetched once and kept. Without services they stay empty, so the headings are
    // still printed with no guide beside them. Indexes 0 to 2 belong to the doors, 3 to the reset
    // key, 4 and 5 to the firmware warning.
    for (std::uint32_t i = 0; i < 6; ++i)
        _guideTexts[i] = services != nullptr ? services->guideText(kGuide[i][0], kGuide[i][1]) : std::string();
    return true;
}

void ObjectErrorMessage::update() { _blinkFrames = (_blinkFrames + 1) % 30; }

void ObjectErrorMessage::resetErrorCycle()
{
    _holdFrames = 0;
    _shownError = 0;
    _position = 0;
}

void ObjectErrorMessage::draw(glb::SceneHandle* scene)
{
    // Null before load() and after release(); the panels are created and freed along with it.
    if (!_text)
        return;
    setWhite(*_text);
    drawErrors(scene);
    drawDoors(scene);
    _text->draw(scene);
}

void ObjectErrorMessage::drawErrors(glb::SceneHandle* scene)
{
    ScreenServices* services = screenServices();
    ErrorManager* errors = services != nullptr ? services->errors() : nullptr;
    const std::uint32_t count = errors != nullptr ? errors->countActive() : 0;
    // Errors may have cleared since the last draw, so a position past the end starts again at the
    // first one.
    if (_position >= count)
        _position = 0;
    if (count == 0)
        return;
    _errorPanel->setBlendEnable(true);
    _errorPanel->putRect(160.0f, 412.0f, 960.0f, 200.0f, kPanelColour);
    _errorPanel->flush(scene);

    // Picks the active row whose rank is _position. With rows 3, 7 and 9 active and _position 1,
    // row 3 is passed over, row 7 is shown and _position becomes 2. A lone error that is already
    // on show is picked again without a new hold, so its text does not drop out.
    if (_holdFrames == 0) {
        for (std::uint32_t row = 0, seen = 0; row < kErrorRows; ++row) {
            if (!errors->isActive(row))
                continue;
            if (seen++ != _position)
                continue;
            if (row != _shownError)
                _holdFrames = kHoldFrames;
            _position = _position + 1 >= count ? 0 : _position + 1;
            _shownError = row;
            break;
        }
    }
    // The ordinal of the shown error among the active ones, 1-based.
    std::uint32_t ordinal = 0;
    // With rows 3, 7 and 9 active and row 7 shown this gives 2, printed as 2/3.
    for (std::uint32_t row = 0; row <= _shownError && row < kErrorRows; ++row)
        if (errors->isActive(row))
            ++ordinal;
    setBlinkColour(*_text, _blinkFrames);
    _text->print(260.0f, 452.0f, screenFormat("ERROR   (%3u/%3u)", ordinal, count).c_str());
    // The first two frames after a change show only the heading.
    if (_holdFrames <= kHoldFrames - 2) {
        setWhite(*_text);
        const char* text = ErrorManager::defaultTextOf(_shownError);
        _text->print(260.0f, 492.0f,
                     screenFormat("CODE %04u: %s", unsigned(ErrorManager::codeOf(_shownError)), text != nullptr ? text : "")
                         .c_str());
        for (std::uint32_t j = 0; j < 3; ++j) {
            // An empty line keeps its place, so the others stay at 512, 532 and 552.
            const std::string* line = errors->text(j, _shownError);
            if (line != nullptr && !line->empty())
                _text->print(260.0f, 512.0f + 20.0f * float(j), line->c_str());
        }
    }
    if (_holdFrames != 0)
        --_holdFrames;
}

void ObjectErrorMessage::drawDoors(glb::SceneHandle* scene)
{
    ScreenServices* services = screenServices();
    const bool mainDoor = services != nullptr && services->isInputOn(kMainDoorInput);
    const bool bellyDoor = services != nullptr && services->isInputOn(kBellyDoorInput);
    const bool selector = services != nullptr && services->isInputOn(kSelectorPanelInput);
    if (!mainDoor && !bellyDoor && !selector && _resetKeyWarning == 0 && _firmwareWarning == 0 && _dataFault.empty())
        return;
    _doorPanel->setBlendEnable(true);
    _doorPanel->putRect(160.0f, 740.0f, 960.0f, 80.0f, kPanelColour);
    _doorPanel->flush(scene);
    // drawErrors() may have left the shared text white, so the blink colour is set again.
    setBlinkColour(*_text, _blinkFrames);
    auto line = [&](float y, const char* heading, float guideX, const std::string& guide) {
        _text->print(260.0f, y, heading);
        _text->print(guideX, y, guide.c_str());
    };
    if (mainDoor)
        line(766.0f, "MAIN DOOR OPEN", 660.0f, _guideTexts[0]);
    if (bellyDoor)
        line(786.0f, "BELLY BOX DOOR OPEN", 660.0f, _guideTexts[1]);
    if (selector)
        line(806.0f, "SELECTOR PANEL OPEN", 660.0f, _guideTexts[2]);
    if (_resetKeyWarning != 0)
        line(826.0f, "WARNING    TURN OFF THE RESET KEY SW.", 760.0f, _guideTexts[3]);
    if (!_dataFault.empty()) {
        // Created on first need, so a run without a fault never allocates it.
        if (!_faultText)
            _faultText = std::make_unique<glb::DebugFontHandle>(512);
        _faultText->printf(260.0f, 700.0f, 1.0f, 1.0f, 1.0f, "DATA FILE MISSING.  THE GAME CANNOT START.");
        // The name goes through "%s" so that a percent sign in it is not read as a format.
        _faultText->printf(260.0f, 720.0f, 1.0f, 1.0f, 1.0f, "%s", _dataFault.c_str());
        _faultText->draw(scene);
    }
    if (_firmwareWarning != 0) {
        _text->print(260.0f, 846.0f, "WARNING    Pluma CARD READER FIRMWARE VERSION MISMATCHED.");
        _text->print(260.0f, 866.0f, _guideTexts[4].c_str());
        _text->print(260.0f, 886.0f, _guideTexts[5].c_str());
    }
}

bool ObjectErrorMessage::release()
{
    _errorPanel.reset();
    _doorPanel.reset();
    _text.reset();
    _faultText.reset();
    return true;
}

} // namespace app
