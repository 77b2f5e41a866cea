// The game handle layer's services for the program: resource loader, font registry, text parser and the 2D shaders of sprites.
#pragma once

#include <memory>

namespace app {

class HandleLayer {
public:
    HandleLayer();
    ~HandleLayer();
    HandleLayer(const HandleLayer&) = delete;
    HandleLayer& operator=(const HandleLayer&) = delete;

    // Registers every service with the handle layer; missing font files leave
    // their slots without glyphs, as the text renderer reports them.
    void start();
    // After the mode managers' update: the loader hands out what arrived.
    void afterModes();
    // The end of the frame: the fonts' per-frame work (glyph page uploads).
    void endOfFrame();
    void stop();

private:
    struct Parts;
    std::unique_ptr<Parts> p_;
};

} // namespace app
