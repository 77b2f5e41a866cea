// The game's 2D animation player: crop sheets as textures, draw records into sprite quads, the handle's local matrix and colour.
#include "GameLib/MicaPlayer.h"

#include "GameLib/FontRegistry.h"
#include "GameLib/FontTextHandle.h"
#include "GameLib/MicaSprite.h"
#include "GameLib/TextureContainer.h"
#include "anim2d/Cast.h"
#include "anim2d/CastState.h"
#include "anim2d/Face.h"
#include "anim2d/Family.h"
#include "anim2d/Scene.h"
#include "jasper/resource/ModelLoader.h"
#include "jasper/resource/Texture.h"
#include "math/FastTrig.h"
#include "opal/FontManager.h"

#include <cstring>

namespace glb {

using obsidian::s32;

namespace {
// Turns the records of the current frame into drawing: image and plain coloured casts become quads
// in one sprite, and text casts get a text object each. bindModel prepares textures, sprite and
// text slots, all found by sheet or record position. draw then walks the records, flushes the
// sprite and draws the texts printed in this pass, so texts reach the scene after the quads
// whatever their record order. The game's matrix and colour are applied while the records are
// walked.
zirconMica::SpriteShaders gSpriteShaders; // named registry: set by a caller without the framework's shaders
}

// bindModel reads these shaders when it makes the sprite, so they must be set before a player is
// bound.
void setSpriteShaders(const zirconMica::SpriteShaders& shaders) { gSpriteShaders = shaders; }
const zirconMica::SpriteShaders& spriteShaders() { return gSpriteShaders; }

MicaPlayer::MicaPlayer() = default;

MicaPlayer::~MicaPlayer()
{
    _containers.clear();
    _sprite.reset();
    _textCasts.clear();
    _measure.reset();
}

bool MicaPlayer::bind(mica::Scene* scene, mica::TexCrops* crops, jasper::resource::ModelLoader* model,
                      bool separateSamplers)
{
    if (model == nullptr)
        return false;
    // Stored before setup because bindModel reads it when it makes the texture containers.
    _separateSamplers = separateSamplers;
    return setup(scene, crops, model);
}

bool MicaPlayer::bindModel(void* param)
{
    // The base class goes first; if it fails, the player's own lists are left as they were.
    if (!RecordPlayer::bindModel(param))
        return false;
    auto* model = static_cast<jasper::resource::ModelLoader*>(param);
    _containers.clear();
    // One container is made per texture index, even for a missing image, because a record's crop
    // sheet number is used directly as the position in this list.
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
    // The extra one keeps the size above zero for a set without image casts.
    _sprite = std::make_unique<MicaSprite>(std::uint32_t(_imageFaces + 1), spriteShaders());
    _texts.assign(std::size_t(_recordCount), std::string());
    _textCasts.clear();
    if (_hasText) {
        _textCasts.resize(std::size_t(_recordCount));
        for (s32 f = 0; f < _scene->getFamilyCount(); ++f) {
            const mica::Family* family = _scene->getFamily(f);
            for (s32 i = 0; i < family->getFaceCount(); ++i) {
                const mica::Face* face = family->getFace(i);
                // Records lie family after family: with a family base of 10, face 3 has record 13.
                const s32 position = familyBase(f) + i;
                if (face == nullptr || face->_casttype != mica::CastType::CAST_TEXT || position >= _recordCount)
                    continue;
                _textCasts[std::size_t(position)].isText = true;
            }
        }
    }
    return true;
}

void MicaPlayer::setCastText(s32 familyIndex, s32 castIndex, const char* text)
{
    zirconMica::CastDrawRecord* record = castDrawRecord(familyIndex, castIndex);
    if (record == nullptr || record->face == nullptr || text == nullptr ||
        record->face->_casttype != mica::CastType::CAST_TEXT)
        return;
    // The distance from the first record is the record's index, which _texts shares. Two copies
    // are kept because addText prints sized casts from _texts and plain ones from the face. The
    // face belongs to the scene, so another player on the same scene reads the new text too.
    _texts[std::size_t(record - _records)] = text;
    const_cast<mica::Face*>(record->face)->_text.assign(text);
}

// Null means that this is no text cast; an empty string means that no text was set. The pointer
// lasts until bindModel rebuilds the list.
const std::string* MicaPlayer::getCastText(s32 familyIndex, s32 castIndex) const
{
    auto* self = const_cast<MicaPlayer*>(this);
    zirconMica::CastDrawRecord* record = self->castDrawRecord(familyIndex, castIndex);
    if (record == nullptr || record->face == nullptr || record->face->_casttype != mica::CastType::CAST_TEXT)
        return nullptr;
    return &_texts[std::size_t(record - _records)];
}

const FontTextHandle* MicaPlayer::getTextObject(s32 record) const
{
    return record >= 0 && std::size_t(record) < _textCasts.size() ? _textCasts[std::size_t(record)].text.get()
                                                                   : nullptr;
}

bool MicaPlayer::isTextPrinted(s32 record) const
{
    // True only between building and the end of draw, which clears the flag.
    return getTextObject(record) != nullptr && _textCasts[std::size_t(record)].printed;
}

void MicaPlayer::resetMatrix()
{
    static const float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::memcpy(_matrix, kIdentity, sizeof _matrix);
    // With the flag off, quads get no matrix at all instead of an identity.
    _matrixUsed = false;
}

void MicaPlayer::translate(float x, float y)
{
    // The offset passes through the matrix built so far: after scale(2, 2), translate(10, 0) moves
    // by 20.
    for (int r = 0; r < 3; ++r)
        _matrix[4 * r + 3] += _matrix[4 * r] * x + _matrix[4 * r + 1] * y;
    _matrixUsed = true;
}

void MicaPlayer::rotate(float radians)
{
    const float c = agate::fastCos(radians), s = agate::fastSin(radians);
    for (int r = 0; r < 3; ++r) {
        // Both old values are saved first, since each new column needs both. From the identity, a
        // quarter turn takes (1, 0) to about (0, 1).
        const float m0 = _matrix[4 * r], m1 = _matrix[4 * r + 1];
        _matrix[4 * r] = m0 * c + m1 * s;
        _matrix[4 * r + 1] = m1 * c - m0 * s;
    }
    _matrixUsed = true;
}

void MicaPlayer::scale(float x, float y)
{
    // The translation column is left alone, so an origin already moved to 10 stays there.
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
    // Opaque white would multiply by one, so it counts as no colour and the work is skipped.
    _colourSet = !(colour.r == 255 && colour.g == 255 && colour.b == 255 && colour.a == 255);
}

void MicaPlayer::addRecord(const zirconMica::CastDrawRecord& r)
{
    zirconMica::BlendState blend;
    // An unknown blend value sets nothing, and the sprite keeps the blend of an earlier record.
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
        // For example, 0x80FF4020 is stored as 0x20, 0x40, 0xFF, 0x80.
        const std::uint32_t c = r.cornerColors[k].value;
        colours[4 * k] = std::uint8_t(c);
        colours[4 * k + 1] = std::uint8_t(c >> 8);
        colours[4 * k + 2] = std::uint8_t(c >> 16);
        colours[4 * k + 3] = std::uint8_t(c >> 24);
    }
    // Same byte order as the corner colours, so the two can be multiplied byte by byte.
    const std::uint8_t modulate[4] = {_colour.b, _colour.g, _colour.r, _colour.a};
    const float* matrix = _matrixUsed ? _matrix : nullptr;
    const std::uint8_t* by = _colourSet ? modulate : nullptr;
    // Sheet -1 marks a cast without a texture, drawn as a coloured quad.
    if (r.cropSheet != -1) {
        // The crop-sheet position comes from the data: a sheet the model
        // lacks leaves the cast out rather than reading past the containers.
        if (r.cropSheet < 0 || std::size_t(r.cropSheet) >= _containers.size()) {
            // The fault bit limits the message to one per player state instead of one per frame.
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
        // Clears the texture a previous record may have left set.
        _sprite->setTexture(nullptr);
        _sprite->addColouredQuad(corners, colours, matrix, by);
    }
}

namespace {

// A sized text's print size: three quarters of the cast's size word, halves
// rounded up; 0 where the word has no size.
std::uint16_t sizedTextSize(s32 n) { return n >= 1 && n <= 50 ? std::uint16_t((3 * n + 2) / 4) : 0; }

std::uint16_t cut16(float value) { return std::uint16_t(std::int32_t(value)); }

} // namespace

void MicaPlayer::addText(zirconMica::CastDrawRecord& r, std::size_t position)
{
    TextCast& slot = _textCasts[position];
    if (!slot.isText || r.familyIndex < 0 || r.castIndex < 0)
        return;
    // Made at the first print: a player bound where no text renderer runs
    // (the data tools) keeps its text casts undrawn.
    if (!slot.text) {
        if (opal::FontManager::getInstance() == nullptr)
            return;
        // Slot and size here are only starting values; both are set again below before anything is
        // printed.
        slot.text = std::make_unique<FontTextHandle>(0, FontTextHandle::kGameCapacity);
        slot.text->setFontSize(12, 12);
    }
    // The record's material colour is 0xAARRGGBB; the multiply colour scales each channel.
    const std::uint32_t m = r.material.value;
    float channel[4] = {float((m >> 16) & 0xFF), float((m >> 8) & 0xFF), float(m & 0xFF), float(m >> 24)};
    if (_colourSet) {
        const std::uint8_t by[4] = {_colour.r, _colour.g, _colour.b, _colour.a};
        // Channel 200 with multiplier 128 gives about 100.4, stored as 100.
        for (int k = 0; k < 4; ++k)
            channel[k] = channel[k] * float(by[k]) / 255.0f;
    }
    // Tested before rounding, so an alpha of 0.6 is left out although it would round to 1.
    if (channel[3] < 1.0f)
        return;
    auto byte = [](float v) { return std::uint8_t(v + 0.5f); };
    FontTextHandle& text = *slot.text;
    text.setColor(ore::Color32{byte(channel[0]), byte(channel[1]), byte(channel[2]), byte(channel[3])});
    // 0xFFFF means not looked up yet. The result is written to the record, which saves the search
    // by name on later prints; without a registry, slot 0 is kept the same way.
    if (r.fontSlot == 0xFFFF) {
        const FontRegistry* registry = fontRegistry();
        r.fontSlot = registry != nullptr ? registry->findFont(r.face->_font.c_str()) : 0;
    }
    text.setFont(r.fontSlot);

    // The record names its own cast, so a text cast of any family is placed by that cast.
    const mica::Cast* cast = _scene->getFamily(r.familyIndex)->getCast(r.castIndex);
    const zirconMica::CastState& state = _castStates[familyBase(r.familyIndex) + r.castIndex];
    const char* string = r.face->_text.c_str();
    std::uint16_t width = 0, height = 0;
    float x = r.corners[2].x, y = r.corners[2].y; // bottom-left
    // A zero size word means plain text: the size follows the cast's scale, so 1.5 gives 18, and
    // the string comes from the face.
    if (cast->_user0 == 0) {
        width = cut16(state.scaleX * 12.0f);
        height = cut16(state.scaleY * 12.0f);
    } else {
        // A size word of 16 gives 12, and 10 gives 7.5, rounded to 8. Words outside 1 to 50 give 0
        // and print nothing.
        width = height = sizedTextSize(cast->_user0);
        if (width == 0)
            return;
        if (!_texts[position].empty())
            string = _texts[position].c_str();
        text.setDefaultM(cast->_user1);
        // A pivot away from x 0 centres the text in its box. With corners at 100 and 300 and a
        // text 80 wide, x becomes 100 + 100 - 40 = 160.
        if (cast->_pivot.x != 0.0f) {
            if (!_measure)
                _measure = std::make_unique<FontTextHandle>(0, FontTextHandle::kGameCapacity);
            _measure->setFont(r.fontSlot);
            _measure->setDefaultM(cast->_user1);
            _measure->setFontSize(width, width);
            // The width is known only after a layout, so the string is printed into a handle that
            // is never drawn. All casts share it, hence font, spacing and size are set each time.
            _measure->print(0.0f, 0.0f, string);
            x += (r.corners[1].x - r.corners[0].x) * 0.5f - _measure->getWidth() * 0.5f;
        }
    }
    if (_matrixUsed) {
        // The new x waits in tx because the y line still needs the old one.
        const float tx = _matrix[0] * x + _matrix[1] * y + _matrix[3];
        y = _matrix[4] * x + _matrix[5] * y + _matrix[7];
        x = tx;
    }
    float placed[12];
    getCastMatrix(placed, r.familyIndex, r.castIndex, _bank, _frame);
    if (cast->_user0 == 0) { // plain text keeps only the signs of the scale
        // The font size already holds the scale, so keeping it here would apply it twice. Zero
        // counts as positive.
        placed[0] = placed[0] < 0.0f ? -1.0f : 1.0f;
        placed[5] = placed[5] < 0.0f ? -1.0f : 1.0f;
    }
    // The cast's own translation is replaced by the computed anchor, cut to whole units: 10.7
    // becomes 10. The matrix therefore carries the position, and print gets 0, 0.
    placed[3] = float(std::int32_t(x));
    placed[7] = float(std::int32_t(y));
    text.setMatrix(placed);
    text.setFontSize(width, height);
    text.print(0.0f, 0.0f, string);
    slot.printed = true;
}

void MicaPlayer::buildDrawing()
{
    if (!isVisible() || _records == nullptr || !_sprite)
        return;
    for (s32 i = 0; i < _recordCount; ++i) {
        const zirconMica::CastDrawRecord& r = _records[i];
        // Skipped records leave no trace, so a text cast that becomes hidden is not marked as
        // printed.
        if (r.valid == 0 || r.visible == 0 || r.face == nullptr || r.material.alpha() == 0)
            continue;
        if (r.face->_casttype == mica::CastType::CAST_TEXT) {
            if (!_textCasts.empty())
                addText(_records[i], std::size_t(i));
            continue;
        }
        addRecord(r);
    }
}

void MicaPlayer::draw(SceneHandle* scene)
{
    buildDrawing();
    // The flush runs even when the player is hidden and no quads were added.
    if (_sprite)
        _sprite->flush(scene);
    for (TextCast& t : _textCasts)
        if (t.printed) {
            t.text->draw(scene);
            // Without this reset, a text skipped in the next frame would still appear, because
            // FontTextHandle::draw meshes its last string again.
            t.printed = false;
        }
}

} // namespace glb
