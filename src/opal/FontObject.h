// One drawable use of a font: slot, style, colours, placement, and a fixed work area of glyph records.
#pragma once

#include "basalt/Color32.h"
#include "opal/GlyphAttr.h"
#include "opal/GlyphRecord.h"
#include "opal/HashTable.h"
#include "opal/VertexPool.h"

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace opal {

class FontStringParser;
class TextMesh;
struct ParserSetup;
struct TextVertex;
struct VariableEntry;

// Row-major 3x4 affine matrix.
struct Matrix34 {
    // Starts as the identity; column 3 holds the translation.
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

class FontObject {
public:
    struct Counts {
        std::uint32_t records = 0;
        std::uint32_t shadowed = 0;
    };

    FontObject(std::uint16_t slot, std::uint32_t tag, std::int32_t capacity, bool debug);
    // Copying is barred because the object owns a raw work area and the manager knows it by its
    // address.
    FontObject(const FontObject&) = delete;
    FontObject& operator=(const FontObject&) = delete;
    virtual ~FontObject();

    virtual bool cacheChar(std::uint32_t sjisCode);
    virtual bool cacheCode(std::uint16_t code);
    virtual bool cacheByString(const char* text, std::uint32_t length, FontStringParser& parser);
    virtual bool cacheByCodes(const std::uint16_t* codes, std::uint32_t count, FontStringParser& parser);
    virtual std::int32_t setTextByString(const char* text, FontStringParser& parser) = 0;
    virtual std::int32_t setTextByCodes(const std::uint16_t* codes, FontStringParser& parser) = 0;
    virtual float buildMesh(TextMesh* mesh, std::uint32_t unused) = 0;
    virtual void writeGlyphTransformed(const GlyphRecord& r, TextVertex* out, float x, float y, float z,
                                       const float scale[2], const Matrix34& m);
    virtual void writeGlyph(const GlyphRecord& r, TextVertex* out, float x, float y, float z, const float scale[2],
                            float* bounds);
    virtual void drawDebugLines(TextMesh* mesh, float length, const Matrix34& m);
    virtual TextMesh* createTextMesh(std::uint32_t debugLines);

    void setFontSlot(std::uint16_t slot) { _nSlot = slot; }
    void setAttr(GlyphAttr& attr);
    // Gives direct access to the live attributes, so changes made through it skip the masking that
    // setAttr applies.
    GlyphAttr& getAttr() { return _attr; }
    // setMatrix stores values without touching this flag; the two are set separately.
    void setUseMatrix(bool use) { _bUseMatrix = use; }
    void setColor(float r, float g, float b, float a);
    void setPosition(float x, float y, float z);
    void setCharSpacing(std::int32_t spacing) { _nCharSpacing = spacing; }
    void setMatrix(const float values[12]);
    void releaseTextMesh(TextMesh* mesh);

    // Read access for the layout's callers and tests.
    std::int32_t recordCount() const { return _nRecords; }
    // Null when there is no work area.
    const GlyphRecord* records() const { return _pRecords; }
    const std::vector<std::pair<float, float>>& lineOrigins() const { return _vecLineOrigins; }
    // False after a failed allocation or with a capacity of zero. In the failed case _nCapacity
    // still holds the requested count.
    bool hasWorkArea() const { return _pWork != nullptr; }

    std::uint16_t _nSlot;
    std::uint32_t _nTag;
    // Clamped to zero or more by the constructor; it sizes the codes and the records in the work
    // area.
    std::int32_t _nCapacity;
    std::unordered_map<std::uint32_t, VertexPool> _mapVertices;
    // Meshes left in this map are deleted by the destructor.
    std::unordered_map<TextMesh*, TextMesh*> _mapTextMeshes;
    GlyphAttr _attr{};
    // These offsets are the parser's defaults: a bare T mark-up in the text returns to them.
    std::int32_t _nOffsetX = 0;
    std::int32_t _nOffsetY = 0;
    // The constructor makes these opaque white and the shadow colours opaque black. fillSetup
    // passes these four to the parser as the defaults that a bare C mark-up restores.
    ore::Color32 _colors[4];
    ore::Color32 _shadowColors[4];
    float _shadowOffsetX = 2.0f;
    float _shadowOffsetY = 2.0f;
    bool _bUseMatrix = false;
    HashTable<std::uint32_t, std::uint32_t> _pRecordIndex; // texture key -> record index
    HashTable<std::uint32_t, Counts> _pTextureCounts;
    // The one owning pointer of the work area: _pCodes and _pRecords point into this block and
    // must not be freed on their own.
    std::uint8_t* _pWork = nullptr;
    std::uint16_t* _pCodes = nullptr;
    GlyphRecord* _pRecords = nullptr;
    std::int32_t _nRecords = 0;
    std::int32_t _nItems = 0;
    float _position[3] = {0, 0, 0};
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Matrix34 _matrix{};
    std::int32_t _nLineSpacing = 0;
    std::int32_t _nCharSpacing = 0;
    // Borrowed table that the parser indexes while it runs, so it has to stay alive and keep at
    // least _nVariables entries during parsing.
    const VariableEntry* _pVariables = nullptr;
    std::int32_t _nVariables = 0;
    bool _bDebug;
    // One x, y pair per line; drawDebugLines marks each of them.
    std::vector<std::pair<float, float>> _vecLineOrigins;
    float _debugColor[4] = {1, 1, 1, 1};

protected:
    void fillSetup(ParserSetup& setup, const std::uint16_t* codes, std::int32_t count) const;
};

} // namespace opal
