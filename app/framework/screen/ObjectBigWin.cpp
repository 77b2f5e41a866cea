// The big-win show: title, coin tower, two coin showers, a dark backdrop and the counted win.
#include "framework/screen/ObjectBigWin.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "framework/screen/ObjectAdvertise.h"
#include "media/GameSound.h"

namespace app {

namespace {
// Runs the big-win show as two state machines advanced by update(): _phase takes the title through
// its intro, opening, loop and close, while _numberPhase counts the win up, settles it, loops it
// and closes it. start() resets both and shows the title alone; the end of the title's first
// animation brings in the rest and starts the count. requestEnd() takes effect once the number
// loops, and the title's closing animation then clears _active.
constexpr const char* kSet = "Big_Win";
constexpr std::uint32_t kCountTrack = 7, kSettleTrack = 16, kCloseTrack = 15;
constexpr std::uint32_t kSettleFrames = 120; // 4 s at 30 fps before the number's loop
constexpr std::uint32_t kShowerCueFrame = 60;

void loopFromStart(glb::MicaHandle& h, std::int32_t anim)
{
    h.setAnime(anim);
    h.setLoop(true);
    h.play();
}

void playOnce(glb::MicaHandle& h, std::int32_t anim)
{
    h.setAnime(anim);
    h.setLoop(false);
    h.play();
}
} // namespace

ObjectBigWin::ObjectBigWin() = default;
ObjectBigWin::~ObjectBigWin() = default;

bool ObjectBigWin::load()
{
    _bigWin = std::make_unique<glb::MicaHandle>();
    _coinTower = std::make_unique<glb::MicaHandle>();
    _showerFront = std::make_unique<glb::MicaHandle>();
    _showerBack = std::make_unique<glb::MicaHandle>();
    _number = std::make_unique<ObjNumberMicaHandle>();
    _dark = std::make_unique<glb::MicaHandle>();
    loadCommonMica(*_bigWin, kSet, "Big_Win");
    loadCommonMica(*_coinTower, kSet, "Coins_Tower");
    loadCommonMica(*_showerFront, kSet, "Coins_Shower_F");
    loadCommonMica(*_showerBack, kSet, "Coins_Shower_B");
    loadCommonMica(*_number, kSet, "Num_01");
    loadCommonMica(*_dark, kSet, "Dark");
    return true;
}

bool ObjectBigWin::isReady()
{
    // Testing _bigWin for null is enough before load() and after release(), which make and drop
    // the six handles together.
    return _bigWin && _bigWin->isReady() && _coinTower->isReady() && _showerFront->isReady() &&
           _showerBack->isReady() && _number->isReady() && _dark->isReady();
}

void ObjectBigWin::onStart()
{
    _number->setupFromScene();
    _number->playCurrentTrack();
    _number->setDigitCount(7);
}

void ObjectBigWin::start(std::uint32_t win)
{
    _bigWin->setVisible(true);
    playOnce(*_bigWin, 0);
    _phase = 1;
    _target = win;
    _shown = 0;
    // The step grows with the win, which bounds the length of the count: 5000 counts by 2 over
    // 2501 updates, 12000 by 4 * 2 = 8 over 1501.
    _step = win > 5000 ? 4 * (win / 5000) : 2;
    // The digit count picks the number's loop track in updateNumber(): 12000 has five digits, so
    // the track is 15 - 5 = 10, and one to seven digits give tracks 14 down to 8.
    _digits = 1;
    for (std::uint32_t v = win; v >= 10; v /= 10)
        ++_digits;
    for (glb::MicaHandle* h : {_dark.get(), _coinTower.get(), _showerFront.get(), _showerBack.get(),
                               static_cast<glb::MicaHandle*>(_number.get())})
        h->setVisible(false);
    _active = 1;
    _endRequested = 0;
    _numberPhase = 0;
    playSoundByName("SE_COINSHOWER_02");
    _frames = 0;
}

void ObjectBigWin::requestEnd()
{
    if (_numberPhase >= 3)
        _endRequested = 1;
}

void ObjectBigWin::update()
{
    ++_frames;
    if (_active == 0)
        return;
    switch (_phase) {
    case 1:
        // _frames has run since start(), and this test stands in phase 1 alone, so the cue sounds
        // only if the title's first animation lasts to the 60th update.
        if (_frames == kShowerCueFrame)
            playSoundByName("SE_COINSHOWER_01");
        if (_bigWin->isEnd()) {
            playOnce(*_bigWin, 1);
            _phase = 2;
            for (glb::MicaHandle* h : {_coinTower.get(), _dark.get(), _showerFront.get(), _showerBack.get()}) {
                h->setVisible(true);
                playOnce(*h, 0);
            }
            _number->setVisible(true);
            _number->selectTrack(kCountTrack);
            _number->playTrack(kCountTrack);
            _numberPhase = 1;
        }
        break;
    case 2:
        for (glb::MicaHandle* h : {_showerFront.get(), _showerBack.get()})
            if (h->getAnime() == 0 && h->isEnd())
                loopFromStart(*h, 1);
        if (_bigWin->isEnd()) {
            loopFromStart(*_bigWin, 2);
            _phase = 3;
        }
        break;
    case 3:
        for (glb::MicaHandle* h : {_coinTower.get(), _dark.get()})
            if (h->getAnime() == 0 && h->isEnd())
                loopFromStart(*h, 1);
        // With the count settled, the tower and showers leave their loops once: after the change
        // to animation 2 the test for 1 fails on later updates. updateNumber() runs after this
        // switch, so its change to 3 is seen here one update later.
        if (_numberPhase >= 3)
            for (glb::MicaHandle* h : {_showerFront.get(), _showerBack.get(), _coinTower.get()})
                if (h->getAnime() == 1)
                    playOnce(*h, 2);
        // A request made while the title is still in phase 2 waits here until its loop begins.
        if (_endRequested != 0) {
            playOnce(*_bigWin, 3);
            _number->selectTrack(kCloseTrack);
            _number->setTrackLoop(kCloseTrack, false);
            _number->playTrack(kCloseTrack);
            _numberPhase = 4;
            playOnce(*_dark, 2);
            stopSoundByName("SE_COINSHOWER_01_END");
            _phase = 4;
        }
        break;
    case 4:
        if (_bigWin->isEnd()) {
            _active = 0;
            _phase = 0;
            _bigWin->setVisible(false);
        }
        break;
    default:
        break;
    }
    for (glb::MicaHandle* h : {_dark.get(), _bigWin.get(), _coinTower.get(), _showerFront.get(), _showerBack.get()})
        h->update();
    updateNumber();
}

void ObjectBigWin::updateNumber()
{
    const std::uint32_t loopTrack = kCloseTrack - _digits;
    switch (_numberPhase) {
    case 1:
        _number->setValueImmediate(_shown);
        _number->applyTrack(kCountTrack);
        _shown += _step;
        // The test is strict and the target is written over the last step, so the final figure is
        // exact: a win of 5 shows 0, 2, then 5 in place of 4. _shown itself stays past the target,
        // here at 6.
        if (_shown > _target) {
            _number->setValueImmediate(_target);
            _number->applyTrack(kCountTrack);
            _number->selectTrack(kSettleTrack);
            _number->playTrack(kSettleTrack);
            stopSoundByName("SE_COINSHOWER_01");
            playSoundByName("SE_COINSHOWER_01_END");
            _numberPhase = 2;
            // The shared frame counter restarts so that kSettleFrames is measured from the end of
            // the count.
            _frames = 0;
        }
        break;
    case 2:
        _number->applyTrack(kSettleTrack);
        if (_frames >= kSettleFrames) {
            _number->selectTrack(loopTrack);
            _number->setTrackLoop(loopTrack, true);
            _number->playTrack(loopTrack);
            _numberPhase = 3;
        }
        break;
    case 3:
        _number->applyTrack(loopTrack);
        break;
    case 4:
        _number->applyTrack(kCloseTrack);
        break;
    default:
        break;
    }
    _number->update();
}

void ObjectBigWin::draw(glb::SceneHandle* scene)
{
    if (_active == 0)
        return;
    for (glb::MicaHandle* h : {_dark.get(), _coinTower.get(), _showerBack.get(), _bigWin.get(),
                               static_cast<glb::MicaHandle*>(_number.get()), _showerFront.get()})
        h->draw(scene);
}

bool ObjectBigWin::release()
{
    _bigWin.reset();
    _coinTower.reset();
    _showerFront.reset();
    _showerBack.reset();
    _number.reset();
    _dark.reset();
    return true;
}

} // namespace app
