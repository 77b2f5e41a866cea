// The game's 2D animation player: crop sheets as textures, draw records into sprite quads, the handle's local matrix and colour.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "anim2d/RecordPlayer.h"
#include "anim2d/Sprite.h"
#include "basalt/Color32.h"

namespace jasper::resource {
class ModelLoader;
}

namespace glb {

class FontTextHandle;
class MicaSprite;
class SceneHandle;
class TextureContainer;

// Shader pairs for the 2D players in place of the framework's own, for a
// caller without the framework's shader manager (tests, tools); none set:
// each sprite selects the framework's (Sprite.h).
void setSpriteShaders(const zirconMica::SpriteShaders& shaders);
const zirconMica::SpriteShaders& spriteShaders();

class MicaPlayer : public zirconMica::RecordPlayer {
public:
    MicaPlayer();
    ~MicaPlayer() override;

    // The loaded scene, crop table and texture model; false (nothing bound)
    // when any is missing or the scene cannot be set up.
    bool bind(mica::Scene* scene, mica::TexCrops* crops, jasper::resource::ModelLoader* model, bool separateSamplers);
    bool bindModel(void* model) override;

    // This frame's quads into the sprite and its text casts into text
    // objects; then the sprite and the texts into the scene.
    void buildDrawing();
    void draw(SceneHandle* scene);

    void setCastText(obsidian::s32 familyIndex, obsidian::s32 castIndex, const char* text);
    const std::string* getCastText(obsidian::s32 familyIndex, obsidian::s32 castIndex) const;

    void resetMatrix();
    void translate(float x, float y);
    void rotate(float radians);
    void scale(float x, float y);
    void setMatrix(const float m[12]);
    void setColor(ore::Color32 colour);
    bool isMatrixUsed() const { return _matrixUsed; }
    const float* getMatrix() const { return _matrix; }

    MicaSprite* getSprite() const { return _sprite.get(); }
    std::size_t getTextureContainerCount() const { return _containers.size(); }
    TextureContainer* getTextureContainer(std::size_t i) const { return _containers[i].get(); }
    bool hasTextFaces() const { return _hasText; }
    // The text object of a text record (by record position), null for other
    // records; what the record printed this frame.
    const FontTextHandle* getTextObject(obsidian::s32 record) const;
    bool isTextPrinted(obsidian::s32 record) const;
    obsidian::s32 getImageFaceCount() const { return _imageFaces; }

    // Data faults of the drawing step, each reported once per player.
    enum DrawFault : std::uint32_t { kFaultCropSheet = 1 };
    std::uint32_t getDrawFaults() const { return _drawFaults; }

private:
    void addRecord(const zirconMica::CastDrawRecord& record);
    void addText(zirconMica::CastDrawRecord& record, std::size_t position);

    // One text object per text record: each prints once a frame, so several
    // text casts can show at once. The measuring object reads the width of a
    // sized text and is never drawn.
    struct TextCast {
        std::unique_ptr<FontTextHandle> text;
        bool isText = false; // the record's face is a text face
        bool printed = false;
    };
    std::unique_ptr<MicaSprite> _sprite;
    std::vector<std::unique_ptr<TextureContainer>> _containers;
    std::vector<std::string> _texts; // per record; text faces only
    std::vector<TextCast> _textCasts;  // per record; text faces only
    std::unique_ptr<FontTextHandle> _measure;
    bool _separateSamplers = false;
    bool _hasText = false;
    obsidian::s32 _imageFaces = 0;
    bool _matrixUsed = false;
    float _matrix[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    bool _colourSet = false;
    ore::Color32 _colour{255, 255, 255, 255};
    std::uint32_t _drawFaults = 0;
};

} // namespace glb
