// The renderer singleton: its System, the update and draw indices, the in-frame test and the scene draw.
#pragma once

#include <cstdint>

#include "basalt/Platform.h"

namespace jasper {

class System;

class Renderer : public ore::Platform {
public:
    // The scene manager installs its draw here; it runs between begin and end of scene.
    using SceneDraw = void (*)(void* context);

    // Creates the renderer once; a second call returns the existing one.
    static Renderer* create(System* system);
    static void destroy();
    static Renderer* getInstance();

    // Single-thread mode: both indices are 0 (also without a renderer).
    static std::uint32_t getUpdateIndex();
    static std::uint32_t getDrawIndex();
    // True while System::frame runs (the draw side).
    static bool isInFrame();
    static bool isSecondaryHidden();

    // Begins the device scene, draws the scenes, ends the scene and presents.
    void draw();
    // The update side's last step of a frame, before the sync point hands its values to the draw.
    void prepare();
    System* getSystem() const { return _system; }
    void setSceneDraw(SceneDraw draw, void* context);
    // The scene manager installs its frame's last update step here (null: none).
    void setScenePrepare(SceneDraw prepare, void* context);
    // Set by the framework; the model loader lowers texture LOD biases by 0.3 when on.
    void setMipBiasAdjust(bool on) { _mipBiasAdjust = on; }
    bool getMipBiasAdjust() const { return _mipBiasAdjust; }

private:
    explicit Renderer(System* system) : _system(system) {}

    System* _system;
    std::uint32_t _updateIndex = 0;
    std::uint32_t _drawIndex = 0;
    SceneDraw _sceneDraw = nullptr;
    void* _sceneDrawContext = nullptr;
    SceneDraw _scenePrepare = nullptr;
    void* _scenePrepareContext = nullptr;
    bool _mipBiasAdjust = false;
};

// A renderer query that answers false here: callers use their Direct3D 9 values.
bool platformQueryFalse();

} // namespace jasper
