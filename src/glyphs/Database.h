// A pre-rendered font: metrics, one glyph record per character, kerning pairs and the glyph pages as embedded files.
#pragma once

#include "glyphs/Libgarnet.h"
#include "objects/Object.h"
#include "objects/ObjectVector.h"

#include <cstdint>

namespace garnet {

// One kerning entry of the glyph that holds it: the following character and the adjustment for
// that pair. Entries must ascend by second for the binary search in Glyph::getKerning.
class KerningInfo : public obsidian::Object {
    OBSIDIAN_RECORD(KerningInfo, obsidian::Object)
public:
    obsidian::u16 second;
    obsidian::s32 amount;
};

class Glyph : public obsidian::Object {
    OBSIDIAN_RECORD(Glyph, obsidian::Object)
public:
    std::int32_t getKerning(std::uint16_t second) const;

    // Key of the lookup table, a Unicode value, since findGlyphBySjis converts to Unicode before
    // it searches. Codes must rise strictly from one glyph record to the next.
    obsidian::u16 code;
    obsidian::u16 cell_inc_x;
    obsidian::u16 cell_inc_y;
    obsidian::u16 page;
    obsidian::s16 origin_x;
    obsidian::s16 origin_y;
    obsidian::u16 box_x1;
    obsidian::u16 box_y1;
    obsidian::u16 box_x2;
    obsidian::u16 box_y2;
    // Must not exceed the size of kerning_info, or buildCodeIndex refuses the whole database.
    obsidian::u16 kerning_info_cnt;
    obsidian::ObjectVector kerning_info;
};

class TextureResource : public obsidian::Object {
    OBSIDIAN_RECORD(TextureResource, obsidian::Object)
public:
    FilePrimitive file;
};

class Database : public obsidian::Object {
    OBSIDIAN_RECORD(Database, obsidian::Object)
public:
    // Without kFlagKerning, Database::getKerning returns 0 even when glyphs carry kerning entries.
    enum Flag : std::uint32_t { kFlagEdge = 1, kFlagRotated = 2, kFlagKerning = 4 };

    // Returns null on failure. A database that is returned already has its code table, and the
    // caller gives it up with close.
    static Database* load(const char* path);
    static Database* loadFromMemory(const void* data, std::uint32_t size);
    // False for a database that breaks the record invariants (then unusable).
    bool buildCodeIndex();
    const Glyph* findGlyph(std::uint16_t code) const;
    const Glyph* findGlyphBySjis(std::uint16_t code) const;
    std::int32_t getKerning(std::uint16_t first, std::uint16_t second) const;
    void close();

    // Indexed by code minus firstCode(). A 0 entry means either the first glyph or no glyph, so
    // compare the code of the glyph it leads to.
    const std::uint16_t* codeIndex() const { return index_; }
    std::uint16_t firstCode() const { return first_; }
    std::uint16_t lastCode() const { return last_; }
    std::uint16_t indexEntries() const { return entries_; }
    const Glyph* glyphAt(std::int32_t i) const { return glyph.getAs<Glyph>(i); }

    obsidian::String id;
    obsidian::String platform;
    obsidian::String library;
    obsidian::String name;
    obsidian::String comment;
    obsidian::u32 flags;
    obsidian::u16 point;
    obsidian::u16 max_ascent;
    obsidian::u16 max_descent;
    obsidian::u16 max_glyph_w;
    obsidian::u16 max_glyph_h;
    obsidian::u32 tex_page;
    obsidian::u16 tex_w;
    obsidian::u16 tex_h;
    obsidian::u16 tex_last_h;
    obsidian::u16 glyph_margin;
    // Must be at least 1 and no more than the size of the glyph array.
    obsidian::u16 glyph_cnt;
    obsidian::ObjectVector glyph;
    obsidian::ObjectVector texture;

    void initialize() override;
    void finalize() override;

private:
    static Database* accept(obsidian::Object* root);
    void freeIndex();
    // Owned table from ore::Platform::allocate, null until buildCodeIndex succeeds.
    std::uint16_t* index_ = nullptr;
    std::uint16_t first_ = 0;
    std::uint16_t last_ = 0;
    std::uint16_t entries_ = 0;
};

} // namespace garnet
