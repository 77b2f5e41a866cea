// What game objects hold to show text: a game text object and its mesh set, printed at a position and drawn into a scene.
#include "GameLib/FontTextHandle.h"

#include "GameLib/FontStringParser.h"
#include "GameLib/FontText.h"
#include "GameLib/SceneHandle.h"
#include "opal/DebugLiner.h"
#include "opal/TextMesh.h"

#include <cstring>
#include <cstdarg>
#include <cstdio>

namespace glb {

// Owns a text object together with the mesh set made from it, and gives both up together. The
// setters only change the text object; print lays a string out and writes its vertices, and draw
// commits them, hands the drawables to the scene and resets the counts. The _meshed flag links the
// two: it tells print to drop earlier vertices and draw to rebuild when nothing was printed.
FontTextHandle::FontTextHandle(std::uint16_t slot, std::int32_t capacity)
    : _text(new FontText(slot, 0, capacity, false)), _meshes(_text->createTextMesh(2))
{
}

FontTextHandle::~FontTextHandle() { release(); }

// The mesh set goes back through the text object, so it must go before that object is deleted.
// Both pointers end null, which makes a second call harmless, such as the destructor's after an
// explicit release.
void FontTextHandle::release()
{
    if (_text != nullptr && _meshes != nullptr)
        _text->releaseTextMesh(_meshes);
    _meshes = nullptr;
    delete _text;
    _text = nullptr;
}

void FontTextHandle::setFont(std::uint16_t slot)
{
    if (_text != nullptr)
        _text->setFontSlot(slot);
}

void FontTextHandle::setColor(ore::Color32 c)
{
    if (_text != nullptr)
        for (auto& corner : _text->_colors)
            corner = c;
}

void FontTextHandle::setFontSize(std::uint16_t width, std::uint16_t height)
{
    if (_text == nullptr)
        return;
    opal::GlyphAttr attr = _text->getAttr();
    attr.nWidth = width;
    attr.nHeight = height;
    _text->setAttr(attr);
}

void FontTextHandle::setStyleFlag(std::uint8_t flag)
{
    if (_text == nullptr)
        return;
    opal::GlyphAttr attr = _text->getAttr();
    // Only the low byte is replaced: flags 0x1203 with flag 0x10 become 0x1210.
    attr.nFlags = (attr.nFlags & ~0xFFu) | flag;
    _text->setAttr(attr);
}

void FontTextHandle::setMatrix(const float values[12])
{
    if (_text == nullptr)
        return;
    _text->setMatrix(values);
    // Nothing in this class switches the matrix off again, so one call affects all later prints.
    _text->setUseMatrix(true);
}

void FontTextHandle::setDefaultM(std::int32_t m)
{
    if (_text != nullptr)
        _text->setCharSpacing(m);
}

// Measures the first line of the last text laid out, so it is 0 until something was printed.
float FontTextHandle::getWidth() const { return _text != nullptr ? _text->getFirstLineWidth() : 0.0f; }

void FontTextHandle::print(float x, float y, const char* text)
{
    FontStringParser* parser = fontStringParser();
    if (_text == nullptr || parser == nullptr || text == nullptr)
        return;
    if (_meshed) // printed twice in a frame: the earlier vertices are dropped
        opal::TextMesh::resetCounts(_text);
    // Position and layout come before buildMesh, which works on the entries setText has made.
    _text->setPosition(x, y, 0.0f);
    _text->setText(text, *parser);
    _text->buildMesh(_meshes, 0);
    _meshed = true;
}

void FontTextHandle::prepare(const char* text)
{
    FontStringParser* parser = fontStringParser();
    if (_text == nullptr || parser == nullptr || text == nullptr)
        return;
    _text->cacheByString(text, std::uint32_t(std::strlen(text)), *parser);
}

void FontTextHandle::printf(float x, float y, const char* format, ...)
{
    if (format == nullptr)
        return;
    char text[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    print(x, y, text);
}

void FontTextHandle::draw(SceneHandle* scene)
{
    if (_text == nullptr || _meshes == nullptr)
        return;
    // The last draw reset the counts, so the kept entries are meshed again here.
    if (!_meshed)
        _text->buildMesh(_meshes, 0);
    opal::TextMesh::commit(_meshes);
    if (_visible != 0 && scene != nullptr)
        for (std::uint32_t i = 0, n = opal::TextMesh::getMeshCount(_meshes); i < n; ++i)
            if (const opal::TextMeshEntry* e = opal::TextMesh::getMesh(_meshes, i); e != nullptr && e->drawable)
                scene->addMesh(e->drawable);
    // A debug text's line origins and boxes, drawn over its glyphs.
    if (opal::DebugLiner* lines = opal::TextMesh::getDebugMesh(_meshes))
        if (jasper::scene::element::Mesh* mesh = lines->prepareMesh(); mesh != nullptr && _visible != 0 && scene != nullptr)
            scene->addMesh(mesh);
    // Hidden texts are reset too, or their vertices would pile up.
    opal::TextMesh::clearDebugLines(_meshes);
    opal::TextMesh::resetCounts(_text);
    _meshed = false;
}

} // namespace glb
