// The 2D animation viewer: every scene of a listed set, one shown at a time, stepped from the keyboard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace app {

class MultiFrameMicaHandle;
class ScreenText;

class ObjectMicaViewer : public GameObject {
    APP_GAME_CLASS(ObjectMicaViewer)
public:
    enum Error : std::uint32_t { kNoError = 0, kNoFileList = 1, kNoModelFile = 2, kNoCropsFile = 3 };
    static constexpr std::uint32_t kMaxScenes = 1000;

    struct Record {
        std::uint32_t track = 0;
        std::uint8_t loop = 0;
        std::uint8_t playing = 0;
        std::uint8_t visible = 0;
        float x = 0.0f, y = 0.0f;
    };

    ObjectMicaViewer();
    ~ObjectMicaViewer() override;

    // Reads the list named by the setting "MicaViewDataPath".
    bool load() override;
    // The same from a named list file.
    void loadFileList(const std::string& listFile);
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // The viewer mode's operations on the current scene; none does anything without a scene.
    void nextScene();
    void prevScene();
    void nextBank();
    void prevBank();
    void nextFrame();
    void prevFrame();
    void playScene();
    void stopScene();
    void setSceneVisible(bool on);
    void setSceneLoop(bool on);
    void setScenePosition(float x, float y);
    Record getSceneRecord() const;

    void setView(bool on) { _view = on ? 1 : 0; }
    bool isView() const { return _view != 0; }

    std::uint32_t error() const { return _error; }
    std::uint32_t sceneCount() const { return _sceneCount; }
    std::uint32_t current() const { return _current; }
    MultiFrameMicaHandle* scene(std::uint32_t i) const { return i < _scenes.size() ? _scenes[i].get() : nullptr; }

private:
    bool hasScene() const { return !_scenes.empty(); }
    MultiFrameMicaHandle& currentScene() const { return *_scenes[_current]; }
    Record& currentRecord() { return _records[_current]; }
    void stepFrame(float by);

    std::vector<std::unique_ptr<MultiFrameMicaHandle>> _scenes;
    std::unique_ptr<ScreenText> _text;
    std::uint32_t _error = kNoError;
    std::uint32_t _sceneCount = 0;
    std::vector<std::string> _sceneFiles; // at most kMaxScenes
    std::string _cropsFile;
    std::string _modelFile;
    std::uint32_t _current = 0;
    std::uint8_t _view = 0;
    std::vector<Record> _records;
};

} // namespace app
