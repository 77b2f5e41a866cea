// The export-warning page shown for 300 frames when a title starts, then the logo animation.
#include "framework/screen/ObjectWarning.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "framework/screen/ScreenServices.h"
#include "media/GameSound.h"

namespace app {

namespace {
// Shows these lines on a black page, counts down its time and plays a logo animation. The end of
// the countdown changes nothing by itself: the owner polls isTimeUp() and calls hidePage() and
// startLogo(). update prints the lines and draw submits them, so the two should alternate while
// the page is shown.
constexpr const char* kLines[] = {
    "               WARNING",
    " ",
    "THIS GAME IS TO BE USED ONLY IN JAPAN.",
    "  EXPORT,SALES,DISTRIBUTION AND/OR",
    "   OPERATION OUTSIDE THIS AREA MAY",
    "CONSTITUTE A VIOLATION OF INTERNATIONAL",
    " LAWS ON COPYRIGHTS AND/OR INDUSTRIAL",
    "   PROPERTY RIGHTS AND SUBJECT THE",
    "VIOLATING PARTY TO LEGAL PROCEEDINGS.",
    " ",
};
} // namespace

ObjectWarning::ObjectWarning() = default;
ObjectWarning::~ObjectWarning() = default;

bool ObjectWarning::load()
{
    _screenWidth = 1280;
    _screenHeight = 1024;
    _cover = std::make_unique<glb::SpriteHandle>(false, 1);
    _logo = std::make_unique<glb::MicaHandle>();
    // The scene file's name is spelt so in the cabinet's data.
    const std::string root = "./Data/design/JPN/Common/mica/Common_Logo/exp_data/";
    _logo->load((root + "Root/Commom_Logo.mcn").c_str(), (root + "Common_Logo.mcr").c_str(),
                (root + "Common_Logo.tpo").c_str(), false);
    _text = makeScreenText(kFontLight, 1024, 32, 32);
    _textColor = ore::Color32(255, 255, 255, 255);
    return true;
}

bool ObjectWarning::isReady() { return _logo && _logo->isReady(); }

void ObjectWarning::show()
{
    _pageShown = 1;
    _pageFrames = kPageFrames;
}

void ObjectWarning::startLogo()
{
    _logo->setVisible(true);
    _logo->play();
    _logoPlaying = 1;
    // Cleared here so that isLogoDone() stays false until the end frame or stopLogo().
    _logoDone = 0;
    playSoundByName("ORBEK");
}

void ObjectWarning::stopLogo()
{
    // Set here too, so a logo cut short also counts as done.
    _logoDone = 1;
    _logoPlaying = 0;
    _logo->stop();
    _logo->setVisible(false);
}

void ObjectWarning::update()
{
    // Runs whether or not the page is shown, and stops at 0.
    if (_pageFrames > 0)
        --_pageFrames;
    if (_pageShown != 0 && _text) {
        _text->setColor(float(_textColor.r) / 255.0f, float(_textColor.g) / 255.0f, float(_textColor.b) / 255.0f,
                        float(_textColor.a) / 255.0f);
        float y = 200.0f;
        for (const char* line : kLines) {
            // The y values go 220, 280 and so on to 760 for the tenth line. The line is passed as
            // an argument, so a percent sign in it would print as it stands.
            _text->print(230.0f + 4.0f, y + 20.0f, screenFormat("$b[1]%s", line).c_str());
            y += 60.0f;
        }
    }
    if (_logoPlaying != 0) {
        _logo->update();
        // Compared with >= because a step may pass the end frame without hitting it. The logo is
        // paused and _logoPlaying stays set, so it is still drawn until stopLogo().
        if (_logo->getFrame() >= kLogoEndFrame) {
            _logo->pause();
            _logoDone = 1;
        }
    }
}

void ObjectWarning::draw(glb::SceneHandle* scene)
{
    if (_pageShown != 0) {
        _cover->putRect(0.0f, 0.0f, float(_screenWidth), float(_screenHeight), ore::Color32(0, 0, 0, 255));
        // The cover is flushed before the text is drawn, which puts the black page behind the
        // lines.
        _cover->flush(scene);
        _drawnOnce = 1;
        if (_text)
            _text->draw(scene);
    }
    if (_logoPlaying != 0)
        _logo->draw(scene);
}

bool ObjectWarning::release()
{
    _logo.reset();
    _text.reset();
    _cover.reset();
    return true;
}

} // namespace app
