// The frame of the main screen: money displays, win panel, help and medal-bank buttons, look-up mark and message line.
#include "framework/screen/ObjectButtomFrame.h"

#include <utility>

#include "GameLib/MicaHandle.h"
#include "framework/screen/MessageObj.h"
#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ScreenServices.h"

namespace app {

namespace {
// Keeps the main screen's frame current: update() reads the money figures from the screen
// services, sets them on five number displays attached to casts of the lower part, and moves the
// win panel, buttons, marks and message line on by a frame. Several outside calls just set a state
// or a countdown, which update() turns into frames and tracks before draw() puts them on screen. A
// display can be held at a value of its own, which cuts it off from the services until its flag is
// cleared. load() and onStart() have to run before update().
constexpr const char* kPanelSet = "Soft_ConPane";
constexpr const char* kDisplayScenes[ObjectButtomFrame::kDisplays] = {"Num_R_02", "Num_R_01", "Num_C_01",
                                                                      "Num_win_01", "Num_win_00"};
// Displays 3 and 4 sit on the same cast and show the same win, which is why the code treats them
// as a pair.
constexpr std::int32_t kDisplayCasts[ObjectButtomFrame::kDisplays] = {20, 19, 21, 22, 22};
constexpr std::int32_t kWinPanelCast = 26, kSquareButtonCast = 29;
constexpr std::uint32_t kTitleTracks[5] = {0, 1, 0, 3, 2};
constexpr std::uint32_t kCreditLabelTrack = 4, kMedalLabelTrack = 5; // display 1 and display 0
constexpr float kWholeMedalsLook = 2.0f;                            // the medal caption without the decimal point
constexpr std::uint32_t kWinStartTrack = 7, kWinStopTrack = 8;
enum WinAnimation : std::uint32_t { kIdle = 0, kStart = 1, kPlaying = 2, kStop = 3, kOpen = 4, kOpenLoop = 5, kClose = 6 };
} // namespace

// The control is made here and not in load(): release() only takes its panel away, so the same
// object serves the next load().
ObjectButtomFrame::ObjectButtomFrame() : _winControl(std::make_unique<MicaAnimeControl>()) {}
ObjectButtomFrame::~ObjectButtomFrame() = default;

bool ObjectButtomFrame::load()
{
    _messages = std::make_unique<MessageObj>(5);
    _messagePlace = {};
    _text = makeScreenText(kFontBold, 1024, 18, 18);
    _lowerPart = std::make_unique<MultiFrameMicaHandle>();
    loadCommonMica(*_lowerPart, kPanelSet, "Lower_part");
    for (std::uint32_t i = 0; i < kDisplays; ++i) {
        _displays[i] = std::make_unique<ObjNumberMicaHandle>();
        loadCommonMica(*_displays[i], kPanelSet, kDisplayScenes[i]);
    }
    _winPanel = std::make_unique<glb::MicaHandle>();
    loadCommonMica(*_winPanel, kPanelSet, "win");
    _squareButton = std::make_unique<glb::MicaHandle>();
    loadCommonMica(*_squareButton, kPanelSet, "Button_sikaku");
    _lookUpMark = std::make_unique<MultiFrameMicaHandle>();
    loadCommonMica(*_lookUpMark, kPanelSet, "Look_Up");
    _bankButton = std::make_unique<glb::MicaHandle>();
    loadCommonMica(*_bankButton, "medalbank", "medal_bank_button");
    _bankAppear = std::make_unique<glb::MicaHandle>();
    loadCommonMica(*_bankAppear, kPanelSet, "MB_Appear");
    for (std::uint32_t i = 0; i < kDisplays; ++i) {
        _holdFlags[i] = 0;
        _holdValues[i] = 0;
    }
    _winControl->setHandle(_winPanel.get());
    _titleId = 0;
    return true;
}

bool ObjectButtomFrame::isReady()
{
    if (!_lowerPart || !_lowerPart->isReady())
        return false;
    for (auto& d : _displays)
        if (!d->isReady())
            return false;
    return _winPanel->isReady() && _squareButton->isReady() && _lookUpMark->isReady() && _bankButton->isReady() &&
           _bankAppear->isReady();
}

void ObjectButtomFrame::onStart()
{
    ScreenServices* services = screenServices();
    const std::uint32_t game = services != nullptr ? services->selectedGame() : 0;
    // kTitleTracks has five entries, so an id of 5 or more falls back to title 0 before it is used
    // as an index.
    _titleId = std::uint8_t(game >= 5 ? 0 : game);
    _winControl->play(kIdle, 0.0f, false, false);
    _displays[3]->setTrackFrame(kWinStartTrack, 0.0f);
    _displays[4]->setTrackFrame(kWinStartTrack, 0.0f);
    _lowerPart->setVisible(true);
    _lowerPart->selectTrack(kTitleTracks[_titleId]);
    _lowerPart->applyCurrentTrack();
    for (auto& d : _displays) {
        d->setupFromScene();
        d->playCurrentTrack();
        d->setVisible(true);
    }
    _displays[0]->setMinimumDigits(2);
    for (std::uint32_t i : {3u, 4u}) {
        _displays[i]->setDigitCount(7);
        // At rest the win numbers have the start track at its first frame and the stop track at
        // its last, as if a win had just finished playing.
        _displays[i]->setTrackFrame(kWinStopTrack, _displays[i]->trackEndFrame(kWinStopTrack));
    }
    _squareButton->resetMatrix();
    _squareButton->setAnime(0);
    _lookUpMark->setTrackFrame(3, float(_titleId));
    _lookUpMark->applyTrack(3);
    _lookUpMark->setVisible(false); // shown only by showLookUpMark
    _bankButton->setFrame(float(_bankButtonState));
    _bankAppear->setVisible(false);
}

// Writes the figures for this frame. A held display shows its stored value even without services;
// one that is not held shows 0 then.
void ObjectButtomFrame::displaySteps()
{
    ScreenServices* services = screenServices();
    for (std::uint32_t i = 0; i < kDisplays; ++i) {
        std::uint32_t value = _holdValues[i];
        bool wholeMedals = false;
        if (_holdFlags[i] == 0 && services != nullptr) {
            switch (i) {
            case 0: {
                // Past the MAX MEDALS limit the display shows the limit in whole medals.
                const std::uint32_t hundredths = services->creditHundredths();
                const std::uint32_t limit = services->maxMedals();
                // Whole medals are compared, so with a limit of 100 the amount 10099 (100.99)
                // still shows in full and 10100 is the first to show as 100.
                wholeMedals = hundredths / 100 > limit;
                value = wholeMedals ? limit : hundredths;
                break;
            }
            case 1:
                value = services->credits();
                break;
            case 2:
                value = services->totalBet();
                break;
            default:
                value = services->gameWinCredits();
                break;
            }
        } else if (_holdFlags[i] == 0) {
            value = 0;
        }
        if (i == 0) {
            // Frame 2 drops the decimal point: the display holds the limit in whole medals.
            const float look = wholeMedals ? kWholeMedalsLook : value >= 1 && value <= 100 ? 0.0f : 1.0f;
            // Frame 0 is for amounts from 0.01 to 1.00 medal, that is 1 to 100 hundredths; 0 and
            // anything above 100 take frame 1.
            _lowerPart->setTrackFrame(kMedalLabelTrack, look);
            _lowerPart->applyTrack(kMedalLabelTrack);
        } else if (i == 1) {
            _lowerPart->setTrackFrame(kCreditLabelTrack, value == 1 ? 0.0f : 1.0f);
            _lowerPart->applyTrack(kCreditLabelTrack);
        }
        _displays[i]->setValueImmediate(value);
    }
    _exchangeCoins = services != nullptr ? services->exchangeCoins() : 0;
}

void ObjectButtomFrame::placeParts()
{
    for (std::uint32_t i = 0; i < kDisplays; ++i)
        attachToCast(*_displays[i], *_lowerPart, kDisplayCasts[i], false);
    attachToCast(*_winPanel, *_lowerPart, kWinPanelCast, false);
    attachToCast(*_squareButton, *_lowerPart, kSquareButtonCast, false);
}

// Does the number part of update() and nothing else: no countdown runs and the win control does
// not move on, so calling it in place of update() leaves the buttons, marks and message as they
// stood.
void ObjectButtomFrame::refreshDisplays()
{
    displaySteps();
    for (std::uint32_t i : {3u, 4u}) {
        _displays[i]->applyTrack(kWinStartTrack);
        _displays[i]->applyTrack(kWinStopTrack);
    }
    for (auto& d : _displays)
        d->update();
}

void ObjectButtomFrame::update()
{
    displaySteps();
    // flashSquareButton() sets 4, so the pressed look lasts four updates; after that frame 0 is
    // the look for a button switched on and frame 2 for one switched off.
    if (_squarePressFrames != 0) {
        --_squarePressFrames;
        _squareButton->setFrame(1.0f);
    } else {
        _squareButton->setFrame(_squareButtonOn != 0 ? 0.0f : 2.0f);
    }
    placeParts();
    _winControl->update();
    _messages->step();
    _lowerPart->update();
    for (std::uint32_t i : {3u, 4u}) {
        _displays[i]->applyTrack(kWinStartTrack);
        _displays[i]->applyTrack(kWinStopTrack);
    }
    for (auto& d : _displays)
        d->update();
    _winPanel->update();
    _squareButton->update();

    // The zero test comes first, so the unsigned counter never wraps; the update that brings it
    // from 1 to 0 starts the closing track.
    if (_lookUpFrames != 0 && --_lookUpFrames == 0) {
        _lookUpMark->setVisible(true);
        _lookUpMark->selectTrack(2);
        _lookUpMark->playTrack(2);
    }
    // Track 0 runs into the looping track 1, which lasts until the countdown starts track 2; the
    // end of track 2 hides the mark.
    if (_lookUpMark->isTrackEnded(0)) {
        _lookUpMark->stopTrack(0);
        _lookUpMark->selectTrack(1);
        _lookUpMark->setTrackLoop(1, true);
        _lookUpMark->playTrack(1);
    } else if (_lookUpMark->isTrackEnded(2)) {
        _lookUpMark->stopTrack(2);
        _lookUpMark->setVisible(false);
    }
    _lookUpMark->applyCurrentTrack();
    _lookUpMark->update();

    // The pressed look is the frame after the state's own: 0 shows 1 and 3 shows 4. A press in
    // another state keeps the frame already set for one update.
    if (_bankPressFrames != 0) {
        if (_bankButtonState == 0)
            _bankButton->setFrame(1.0f);
        else if (_bankButtonState == 3)
            _bankButton->setFrame(4.0f);
        --_bankPressFrames;
    } else {
        _bankButton->setFrame(float(_bankButtonState));
    }
    _bankButton->update();

    // The opening animation 0 gives way to loop 1; closeBankAppear() starts 2, and the effect
    // stays visible until that has ended here.
    if (_bankAppear->getAnime() == 0 && _bankAppear->isEnd()) {
        _bankAppear->setAnime(1);
        _bankAppear->setLoop(true);
        _bankAppear->play();
    } else if (_bankAppear->getAnime() == 2 && _bankAppear->isEnd()) {
        _bankAppear->setVisible(false);
    }
    _bankAppear->update();
}

void ObjectButtomFrame::draw(glb::SceneHandle* scene)
{
    if (!_text)
        return;
    _bankAppear->draw(scene);
    _lookUpMark->draw(scene);
    _lowerPart->draw(scene);
    for (auto& d : _displays)
        d->draw(scene);
    _winPanel->draw(scene);
    if (_squareButtonDrawn != 0)
        _squareButton->draw(scene);
    if (_bankButton->getFrame() != 6.0f)
        _bankButton->draw(scene);
    bool printed = false;
    const std::u16string& message = _messages->getCurrent();
    // The flag is taken and cleared even when there is no message, so a request to hide cannot
    // carry over into a later frame.
    const bool hidden = std::exchange(_messageHidden, false);
    if (!message.empty() && !hidden) {
        setWhite(*_text);
        // The message is text, never a format: a "%" in it prints as itself.
        if (message != _printedMessage) {
            _printedMessage = message;
            toMultiByte(message.c_str(), _printedText);
        }
        _text->print(_messagePlace.x, _messagePlace.y, _printedText.c_str());
        printed = true;
    }
    if (_exchangeCoins != 0) {
        setWhite(*_text);
        _text->print(880.0f, 40.0f, screenFormat("COIN:%d", int(_exchangeCoins)).c_str());
        printed = true;
    }
    if (printed)
        _text->draw(scene);
}

bool ObjectButtomFrame::release()
{
    _lookUpMark.reset();
    _lowerPart.reset();
    for (auto& d : _displays)
        d.reset();
    _winPanel.reset();
    _squareButton.reset();
    _bankButton.reset();
    _bankAppear.reset();
    _text.reset();
    _messages.reset();
    // The control lives on past the panel, so its pointer to it has to go; load() sets it again.
    _winControl->setHandle(nullptr);
    return true;
}

// Despite its name this hides nothing: hold makes the display show _holdValues[i] instead of the
// live figure. Index 3 carries 4 along, while 4 on its own changes only itself.
void ObjectButtomFrame::setDisplayVisible(std::uint32_t i, bool hold)
{
    if (i >= kDisplays)
        return;
    _holdFlags[i] = hold ? 1 : 0;
    if (i == 3)
        _holdFlags[4] = _holdFlags[3];
}

void ObjectButtomFrame::setDisplayValue(std::uint32_t i, std::uint32_t value)
{
    if (i >= kDisplays)
        return;
    _holdValues[i] = value;
    if (i == 3)
        _holdValues[4] = value;
}

void ObjectButtomFrame::clearDisplayFlags()
{
    for (auto& f : _holdFlags)
        f = 0;
}

// An opening or open panel is not restarted, but the win numbers go back to the start track's
// first frame on each call.
void ObjectButtomFrame::openPanel()
{
    const std::uint32_t a = _winControl->currentAnimation();
    if (a != kOpen && a != kOpenLoop) {
        _winControl->play(kOpen, 0.0f, false, false);
        _winControl->playNext(kOpenLoop, true, false);
    }
    _displays[3]->setTrackFrame(kWinStartTrack, 0.0f);
    _displays[4]->setTrackFrame(kWinStartTrack, 0.0f);
}

void ObjectButtomFrame::closePanel()
{
    const std::uint32_t a = _winControl->currentAnimation();
    if (a != kIdle && a != kClose) {
        _winControl->play(kClose, 0.0f, false, false);
        _winControl->playNext(kIdle, false, false);
    }
    _displays[3]->setTrackFrame(kWinStartTrack, 0.0f);
    _displays[4]->setTrackFrame(kWinStartTrack, 0.0f);
}

// Unlike openPanel(), this starts over from any state; the one-off animation comes first and its
// loop is queued behind it.
void ObjectButtomFrame::startPlayAnimation()
{
    _winControl->play(kStart, 0.0f, false, false);
    _winControl->playNext(kPlaying, true, false);
    _displays[3]->playTrack(kWinStartTrack);
    _displays[4]->playTrack(kWinStartTrack);
}

void ObjectButtomFrame::stopPlayAnimation()
{
    _winControl->play(kStop, 0.0f, false, false);
    _winControl->playNext(kIdle, false, false);
    _displays[3]->playTrack(kWinStopTrack);
    _displays[4]->playTrack(kWinStopTrack);
}

// Indices 0 and 1 give the same message object; others, and any index before load() or after
// release(), give null.
MessageObj* ObjectButtomFrame::getMessage(std::uint32_t i) { return i < 2 ? _messages.get() : nullptr; }

void ObjectButtomFrame::flashSquareButton(std::uint32_t i)
{
    if (i == 0)
        _squarePressFrames = 4;
}

void ObjectButtomFrame::setButtonVisible(std::uint32_t i, bool on)
{
    if (i == 0)
        _squareButtonOn = on ? 1 : 0;
}

// A running countdown means the mark is up, so a repeated call only extends it to 150 updates. At
// 0 the mark is hidden or closing, and the opening track starts again.
void ObjectButtomFrame::showLookUpMark()
{
    if (_lookUpFrames == 0) {
        _lookUpMark->stopCurrentTrack();
        _lookUpMark->setVisible(true);
        _lookUpMark->selectTrack(0);
        _lookUpMark->playTrack(0);
    }
    _lookUpFrames = kLookUpFrames;
}

// Zeroing the countdown keeps update() from showing the mark again to play its closing track.
void ObjectButtomFrame::hideLookUpMark()
{
    _lookUpMark->stopCurrentTrack();
    _lookUpMark->setVisible(false);
    _lookUpFrames = 0;
}

void ObjectButtomFrame::setBankButtonState(std::uint32_t s)
{
    if (s < 7)
        _bankButtonState = s;
}

void ObjectButtomFrame::openBankAppear()
{
    _bankAppear->setVisible(true);
    _bankAppear->setAnime(0);
    _bankAppear->setLoop(false);
    _bankAppear->play();
}

void ObjectButtomFrame::closeBankAppear()
{
    _bankAppear->setAnime(2);
    _bankAppear->setLoop(false);
    _bankAppear->play();
}

void ObjectButtomFrame::hideBankAppear()
{
    _bankAppear->stop();
    _bankAppear->setVisible(false);
}

} // namespace app
