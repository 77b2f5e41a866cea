// What game objects hold to show text: a game text object and its mesh set, printed at a position and drawn into a scene.
#pragma once

#include "basalt/Color32.h"

#include <cstdint>

namespace opal {
class TextMesh;
}

namespace glb {

class FontText;
class SceneHandle;

class FontTextHandle {
public:
    static constexpr std::int32_t kGameCapacity = 1024;

    FontTextHandle(std::uint16_t slot, std::int32_t capacity);
    ~FontTextHandle();
    FontTextHandle(const FontTextHandle&) = delete;
    FontTextHandle& operator=(const FontTextHandle&) = delete;

    void release();
    void setFont(std::uint16_t slot);
    void setColor(ore::Color32 colour);
    void setFontSize(std::uint16_t width, std::uint16_t height);
    void setStyleFlag(std::uint8_t flag);
    void setMatrix(const float values[12]);
    void setDefaultM(std::int32_t m);
    void setVisible(bool visible) { _visible = visible ? 1 : 0; }
    float getWidth() const;

    // Uses the program's parser (fontStringParser()); nothing without one.
    void print(float x, float y, const char* text);
    // Renders the glyphs of text at the handle's size and style into the font's pages without
    // printing it, so that a first print of those characters later renders and takes nothing.
    void prepare(const char* text);
    // At most 255 characters; longer output is cut.
    void printf(float x, float y, const char* format, ...) __attribute__((format(printf, 4, 5)));
    // Once per frame: the text's drawables go to the scene; a text printed
    // once stays drawn in later frames.
    void draw(SceneHandle* scene);

    FontText* getText() const { return _text; }
    opal::TextMesh* getMeshSet() const { return _meshes; }

private:
    std::uint8_t _visible = 1;
    FontText* _text = nullptr;
    opal::TextMesh* _meshes = nullptr;
    bool _meshed = false; // vertices written since the last draw
};

} // namespace glb
