// The big-win show: title, coin tower, two coin showers, a dark backdrop and the counted win.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Declares the big-win show, which start() arms, update() advances a frame at a time and
// requestEnd() closes, while accessors expose its phases, count and some of its handles.
class MicaHandle;
}

namespace app {

class ObjNumberMicaHandle;

class ObjectBigWin : public GameObject {
    APP_GAME_CLASS(ObjectBigWin)
public:
    ObjectBigWin();
    ~ObjectBigWin() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void start(std::uint32_t win);
    // Honoured once the count has settled; earlier calls do nothing.
    void requestEnd();
    // True before the first start() as well, because _endRequested begins at 1 and _active at 0;
    // start() makes it false until the closing animation has ended.
    bool isFinished() const { return _endRequested != 0 && _active == 0; }

    std::uint32_t phase() const { return _phase; }
    std::uint32_t numberPhase() const { return _numberPhase; }
    std::uint32_t step() const { return _step; }
    std::uint32_t digits() const { return _digits; }
    std::uint32_t shown() const { return _shown; }
    glb::MicaHandle* title() const { return _bigWin.get(); }
    ObjNumberMicaHandle* number() const { return _number.get(); }

private:
    void updateNumber();

    std::unique_ptr<glb::MicaHandle> _bigWin, _coinTower, _showerFront, _showerBack;
    std::unique_ptr<ObjNumberMicaHandle> _number;
    std::unique_ptr<glb::MicaHandle> _dark;
    std::uint32_t _phase = 0;
    std::uint8_t _active = 0;
    std::uint8_t _endRequested = 1;
    std::uint32_t _numberPhase = 0;
    std::uint32_t _step = 1;
    std::uint32_t _target = 0;
    // Next value to show, not the one on screen: it runs one step ahead while counting and ends
    // above _target.
    std::uint32_t _shown = 0;
    std::uint32_t _digits = 0;
    std::uint32_t _frames = 0;
};

} // namespace app
