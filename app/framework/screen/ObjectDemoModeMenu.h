// The two-line caption of the preset demo play in the top left corner of the main screen.
#pragma once

#include <memory>
#include <string>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace app {

class ScreenText;

class ObjectDemoModeMenu : public GameObject {
    APP_GAME_CLASS(ObjectDemoModeMenu)
public:
    ObjectDemoModeMenu();
    ~ObjectDemoModeMenu() override;

    bool load() override;
    bool isReady() override { return true; }
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setEntryText(const char* text) { _entry = text != nullptr ? text : ""; }
    void setMarked(bool on) { _marked = on ? 1 : 0; }
    void setShown(bool on) { _shown = on ? 1 : 0; }
    bool isShown() const { return _shown != 0; }
    bool isMarked() const { return _marked != 0; }
    const std::string& entryText() const { return _entry; }

private:
    std::unique_ptr<ScreenText> _text;
    std::string _entry;
    std::uint8_t _marked = 0;
    std::uint8_t _shown = 0;
};

} // namespace app
