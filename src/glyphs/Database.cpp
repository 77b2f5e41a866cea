/*
 * Restores a font database from a file or from memory and answers glyph and kerning lookups by
 * character code. The record blocks list the fields of each type. Both loaders pass the restored
 * root to accept, which checks its type and id and has buildCodeIndex verify the records and build
 * a direct table from code to glyph position. Lookups go through that table, so they find nothing
 * before it is built or after close frees it.
 */
#include "glyphs/Database.h"

#include "basalt/Platform.h"
#include "glyphs/CodeUtils.h"
#include "objects/Serializer.h"
#include "objects/Stream.h"

#include <cstring>

namespace garnet {

OBSIDIAN_DEFINE_RECORD(garnet, KerningInfo, Libgarnet)
{
    OBSIDIAN_FIELD(second, u16);
    OBSIDIAN_FIELD(amount, s32);
}

OBSIDIAN_DEFINE_RECORD(garnet, Glyph, Libgarnet)
{
    OBSIDIAN_FIELD(code, u16);
    OBSIDIAN_FIELD(cell_inc_x, u16);
    OBSIDIAN_FIELD(cell_inc_y, u16);
    OBSIDIAN_FIELD(page, u16);
    OBSIDIAN_FIELD(origin_x, s16);
    OBSIDIAN_FIELD(origin_y, s16);
    OBSIDIAN_FIELD(box_x1, u16);
    OBSIDIAN_FIELD(box_y1, u16);
    OBSIDIAN_FIELD(box_x2, u16);
    OBSIDIAN_FIELD(box_y2, u16);
    OBSIDIAN_FIELD(kerning_info_cnt, u16);
    OBSIDIAN_REFERENCE_ARRAY(kerning_info, KerningInfo, true, false);
}

OBSIDIAN_DEFINE_RECORD(garnet, TextureResource, Libgarnet) { OBSIDIAN_FIELD(file, FilePrimitive); }

// The code table and its bounds are not listed, because buildCodeIndex derives them from the glyph
// records after a restore.
OBSIDIAN_DEFINE_RECORD(garnet, Database, Libgarnet)
{
    OBSIDIAN_FIELD(id, String);
    OBSIDIAN_FIELD(platform, String);
    OBSIDIAN_FIELD(library, String);
    OBSIDIAN_FIELD(name, String);
    OBSIDIAN_FIELD(comment, String);
    OBSIDIAN_FIELD(flags, u32);
    OBSIDIAN_FIELD(point, u16);
    OBSIDIAN_FIELD(max_ascent, u16);
    OBSIDIAN_FIELD(max_descent, u16);
    OBSIDIAN_FIELD(max_glyph_w, u16);
    OBSIDIAN_FIELD(max_glyph_h, u16);
    OBSIDIAN_FIELD(tex_page, u32);
    OBSIDIAN_FIELD(tex_w, u16);
    OBSIDIAN_FIELD(tex_h, u16);
    OBSIDIAN_FIELD(tex_last_h, u16);
    OBSIDIAN_FIELD(glyph_margin, u16);
    OBSIDIAN_FIELD(glyph_cnt, u16);
    OBSIDIAN_REFERENCE_ARRAY(glyph, Glyph, true, false);
    OBSIDIAN_REFERENCE_ARRAY(texture, TextureResource, true, false);
}

// Binary search for the first entry whose second is not less than the wanted one, so entries must
// ascend by second. With 10, 20, 30, 40 and a search for 30, mid 1 moves low to 2, mid 2 moves
// high to 2, and entry 2 matches.
std::int32_t Glyph::getKerning(std::uint16_t second) const
{
    const obsidian::s32 n = kerning_info.getArraySize() < kerning_info_cnt ? kerning_info.getArraySize()
                                                                             : obsidian::s32(kerning_info_cnt);
    if (n <= 0)
        return 0;
    obsidian::s32 low = 0, high = n - 1;
    while (low < high) {
        const obsidian::s32 mid = (low + high) / 2;
        const KerningInfo* k = kerning_info.getAs<KerningInfo>(mid);
        if (k != nullptr && k->second < second)
            low = mid + 1;
        else
            high = mid;
    }
    const KerningInfo* k = kerning_info.getAs<KerningInfo>(low);
    return k != nullptr && k->second == second ? k->amount : 0;
}

void Database::initialize()
{
    index_ = nullptr;
    first_ = last_ = entries_ = 0;
}

void Database::finalize() { freeIndex(); } // a database destroyed without close frees its index too

void Database::freeIndex()
{
    ore::Platform::deallocate(index_);
    index_ = nullptr;
    first_ = last_ = entries_ = 0;
}

// Takes over the reference to root: a refusal releases it, so the caller must use only the
// returned pointer.
Database* Database::accept(obsidian::Object* root)
{
    if (root == nullptr)
        return nullptr;
    if (!root->isKindOf(Database::ensureClass())) {
        root->release();
        return nullptr;
    }
    auto* db = static_cast<Database*>(root);
    const char* text = db->id.c_str() != nullptr ? db->id.c_str() : "";
    if (std::strcmp(text, "GTFONTDB") != 0 || !db->buildCodeIndex()) {
        root->release();
        return nullptr;
    }
    return db;
}

Database* Database::load(const char* path)
{
    if (!ensureHandlers() || path == nullptr)
        return nullptr;
    obsidian::Serializer serializer;
    return accept(serializer.restoreFromFile(path));
}

Database* Database::loadFromMemory(const void* data, std::uint32_t size)
{
    if (!ensureHandlers() || data == nullptr)
        return nullptr;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    obsidian::Serializer serializer;
    // Data marked O, S, 2 is unpacked through the LZW adapter and another third byte is refused.
    // Data without the mark, or shorter than four bytes, goes to restoreFromMemory unchanged.
    if (size >= 4 && bytes[0] == 'O' && bytes[1] == 'S') {
        if (bytes[2] != 2)
            return nullptr;
        auto* memory = new obsidian::MemoryStream;
        memory->open(data, size);
        obsidian::StreamAdapterLZW adapter;
        adapter.attach(memory, true);
        if (!adapter.startDecompression())
            return nullptr;
        return accept(serializer.restoreFromFile(".gfz", &adapter));
    }
    return accept(serializer.restoreFromMemory(data, size));
}

// The lookups index glyphs by code; a database whose records break the
// invariants is refused here rather than read out of bounds later.
bool Database::buildCodeIndex()
{
    freeIndex();
    const obsidian::s32 count = glyph_cnt;
    if (count < 1 || count > glyph.getArraySize())
        return false;
    for (obsidian::s32 i = 0; i < count; ++i) {
        const Glyph* g = glyphAt(i);
        // Strictly ascending codes rule out duplicates and make the first and last records the
        // ends of the code range.
        if (g == nullptr || (i > 0 && g->code <= glyphAt(i - 1)->code))
            return false;
        if (g->kerning_info_cnt > g->kerning_info.getArraySize())
            return false;
    }
    const std::uint32_t first = glyphAt(0)->code, last = glyphAt(count - 1)->code;
    // The entry count must fit in 16 bits: codes 0 to 65535 would need 65536 entries, which wraps
    // to 0 in entries_.
    if (last - first >= 65535u)
        return false;
    const std::uint32_t entries = last - first + 1;
    index_ = static_cast<std::uint16_t*>(ore::Platform::allocate(sizeof(std::uint16_t) * entries));
    if (index_ == nullptr)
        return false;
    // Codes without a glyph keep 0, which is also the position of the first glyph. For codes 0x20,
    // 0x41 and 0x43 the table has 36 entries: entry 0x21 holds 1, 0x22 holds 0 and 0x23 holds 2.
    std::memset(index_, 0, sizeof(std::uint16_t) * entries);
    for (obsidian::s32 i = 0; i < count; ++i)
        index_[glyphAt(i)->code - first] = std::uint16_t(i);
    first_ = std::uint16_t(first);
    last_ = std::uint16_t(last);
    entries_ = std::uint16_t(entries);
    return true;
}

const Glyph* Database::findGlyph(std::uint16_t code) const
{
    if (index_ == nullptr || code < first_ || code > last_)
        return nullptr;
    const Glyph* g = glyphAt(index_[code - first_]);
    // The comparison rejects gaps: in a table for 0x20, 0x41 and 0x43, code 0x42 leads to glyph 0,
    // whose code is 0x20.
    return g != nullptr && g->code == code ? g : nullptr;
}

const Glyph* Database::findGlyphBySjis(std::uint16_t code) const
{
    return findGlyph(CodeUtils::sjisToUnicode(code));
}

std::int32_t Database::getKerning(std::uint16_t first, std::uint16_t second) const
{
    if ((flags & kFlagKerning) == 0)
        return 0;
    const Glyph* g = findGlyph(first);
    return g != nullptr && g->kerning_info_cnt != 0 ? g->getKerning(second) : 0;
}

// The table goes at once, even if other references keep the object alive; their lookups then
// return null.
void Database::close()
{
    freeIndex();
    release();
}

} // namespace garnet
