// The game's 2D animation player: crop sheets as textures, draw records into sprite quads, the handle's local matrix and colour.
#include "GameLib/MicaPlayer.h"

#include "GameLib/MicaSprite.h"
#include "GameLib/TextureContainer.h"
#include "anim2d/Face.h"
#include "anim2d/Family.h"
#include "anim2d/Scene.h"
#include "jasper/resource/ModelLoader.h"
#include "jasper/resource/Texture.h"
#include "math/FastTrig.h"

#include <cstring>

namespace glb {

using obsidian::s32;

namespace {
zirconMica::SpriteShaders gSpriteShaders; // named registry: set once by the start-up
}

void setSpriteShaders(const zirconMica::SpriteShaders& shaders) { gSpriteShaders = shaders; }
const zirconMica::SpriteShaders& spriteShaders() { return gSpriteShaders; }

MicaPlayer::MicaPlayer() = default;

MicaPlayer::~MicaPlayer()
{
    _containers.clear();
    _sprite.reset();
}

bool MicaPlayer::bind(mica::Scene* scene, mica::TexCrops* crops, jasper::resource::ModelLoader* model,
                      bool separateSamplers)
{
    if (model == nullptr)
        return false;
    _separateSamplers = separateSamplers;
    return setup(scene, crops, model);
}

bool MicaPlayer::bindModel(void* param)
{
    if (!RecordPlayer::bindModel(param))
        return false;
    auto* model = static_cast<jasper::resource::ModelLoader*>(param);
    _containers.clear();
    for (std::uint32_t i = 0; i < model->getTextureNumber(); ++i) {
        jasper::resource::Texture* texture = model->getTexture(i);
        jasper::resource::Image* image = texture != nullptr ? texture->getImage() : model->getImage(i);
        _containers.push_back(std::make_unique<TextureContainer>(image, !_separateSamplers));
    }
    _imageFaces = 0;
    _hasText = false;
    for (s32 f = 0; f < _scene->getFamilyCount(); ++f) {
        const mica::Family* family = _scene->getFamily(f);
        for (s32 i = 0; i < family->getFaceCount(); ++i) {
            const mica::Face* face = family->getFace(i);
            if (face == nullptr)
                continue;
            if (face->_casttype == mica::CastType::CAST_IMAGE)
                ++_imageFaces;
            else if (face->_casttype == mica::CastType::CAST_TEXT)
                _hasText = true;
        }
    }
    _sprite = std::make_unique<MicaSprite>(std::uint32_t(_imageFaces + 1), spriteShaders());
    _texts.assign(std::size_t(_recordCount), std::string());
    return true;
}

void MicaPlayer::setCastText(s32 familyIndex, s32 castIndex, const char* text)
{
    zirconMica::CastDrawRecord* record = castDrawRecord(familyIndex, castIndex);
    if (record == nullptr || record->face == nullptr || text == nullptr ||
        record->face->_casttype != mica::CastType::CAST_TEXT)
        return;
    _texts[std::size_t(record - _records)] = text;
    const_cast<mica::Face*>(record->face)->_text.assign(text);
}

const std::string* MicaPlayer::getCastText(s32 familyIndex, s32 castIndex) const
{
    auto* self = const_cast<MicaPlayer*>(this);
    zirconMica::CastDrawRecord* record = self->castDrawRecord(familyIndex, castIndex);
    if (record == nullptr || record->face == nullptr || record->face->_casttype != mica::CastType::CAST_TEXT)
        return nullptr;
    return &_texts[std::size_t(record - _records)];
}

void MicaPlayer::resetMatrix()
{
    static const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::memcpy(_matrix, kIdentity, sizeof _matrix);
    _matrixUsed = false;
}

void MicaPlayer::translate(float x, float y)
{
    for (int r = 0; r < 3; ++r)
        _matrix[4 * r + 3] += _matrix[4 * r] * x + _matrix[4 * r + 1] * y;
    _matrixUsed = true;
}

void MicaPlayer::rotate(float radians)
{
    const float c = agate::fastCos(radians), s = agate::fastSin(radians);
    for (int r = 0; r < 3; ++r) {
        const float m0 = _matrix[4 * r], m1 = _matrix[4 * r + 1];
        _matrix[4 * r] = m0 * c + m1 * s;
        _matrix[4 * r + 1] = m1 * c - m0 * s;
    }
    _matrixUsed = true;
}

void MicaPlayer::scale(float x, float y)
{
    for (int r = 0; r < 3; ++r) {
        _matrix[4 * r] *= x;
        _matrix[4 * r + 1] *= y;
    }
    _matrixUsed = true;
}

void MicaPlayer::setMatrix(const float m[12])
{
    std::memcpy(_matrix, m, sizeof _matrix);
    _matrixUsed = true;
}

void MicaPlayer::setColor(ore::Color32 colour)
{
    _colour = colour;
    _colourSet = !(colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255);
}

void MicaPlayer::addRecord(const zirconMica::CastDrawRecord& r)
{
    zirconMica::BlendState blend;
    if (zirconMica::blendStateOf(r.attributes & 0xFF, blend)) {
        _sprite->setBlendOp(blend.op);
        _sprite->setBlend(blend.src, blend.dst);
    }
    float corners[8];
    for (int k = 0; k < 4; ++k) {
        corners[2 * k] = r.corners[k].x;
        corners[2 * k + 1] = r.corners[k].y;
    }
    // 0xAARRGGBB stored little-endian reads blue, green, red, alpha.
    std::uint8_t colours[16];
    for (int k = 0; k < 4; ++k) {
        const std::uint32_t c = r.cornerColors[k].value;
        colours[4 * k] = std::uint8_t(c);
        colours[4 * k + 1] = std::uint8_t(c >> 8);
        colours[4 * k + 2] = std::uint8_t(c >> 16);
        colours[4 * k + 3] = std::uint8_t(c >> 24);
    }
    const std::uint8_t modulate[4] = {_colour.b, _colour.g, _colour.r, _colour.a};
    const float* matrix = _matrixUsed ? _matrix : nullptr;
    const std::uint8_t* by = _colourSet ? modulate : nullptr;
    if (r.cropSheet != -1) {
        // The crop-sheet position comes from the data: a sheet the model
        // lacks leaves the cast out rather than reading past the containers.
        if (r.cropSheet < 0 || std::size_t(r.cropSheet) >= _containers.size()) {
            if ((_drawFaults & kFaultCropSheet) == 0) {
                _drawFaults |= kFaultCropSheet;
                ore::Platform::report(ore::kSeverityError,
                                      "mica : crop sheet %d has no texture in the model (cast %d of family %d); "
                                      "the cast is skipped.\n",
                                      r.cropSheet, r.castIndex, r.familyIndex);
            }
            return;
        }
        const std::uint32_t attr = r.attributes;
        _sprite->setTexture(_containers[std::size_t(r.cropSheet)]->getTexture(
            (attr & 0x3000) != 0, (attr & 0xC0000) != 0, (attr & 0x30000) != 0));
        const float uv[4] = {r.u0, r.v0, r.u1, r.v1};
        _sprite->addTexturedQuad(corners, colours, uv, matrix, by);
    } else {
        _sprite->setTexture(nullptr);
        _sprite->addColouredQuad(corners, colours, matrix, by);
    }
}

void MicaPlayer::buildDrawing()
{
    if (!isVisible() || _records == nullptr || !_sprite)
        return;
    for (s32 i = 0; i < _recordCount; ++i) {
        const zirconMica::CastDrawRecord& r = _records[i];
        if (r.valid == 0 || r.visible == 0 || r.face == nullptr || r.material.alpha() == 0)
            continue;
        if (r.face->_casttype == mica::CastType::CAST_TEXT)
            continue; // text casts are drawn by the text object
        addRecord(r);
    }
}

void MicaPlayer::draw(SceneHandle* scene)
{
    buildDrawing();
    if (_sprite)
        _sprite->flush(scene);
}

} // namespace glb
