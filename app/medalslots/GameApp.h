// The game application: builds every manager of the game layer at start-up and runs the per-frame game update in its fixed order.
#pragma once

#include <memory>

namespace app {

class GameApp {
public:
    GameApp();
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    bool initialize();
    void updateFrame();
    bool terminate();

    // The current leaf mode of the main screen ("dummy" before the first).
    const char* currentModeName() const;
    // Asks the renderer to write the main screen's render target 0, as it
    // stands after every scene drawn into it this frame, to "<base>_0.dds".
    void saveMainTarget(const char* base);

private:
    struct Parts;
    std::unique_ptr<Parts> p_;
};

} // namespace app
