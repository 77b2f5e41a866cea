// TrueType fonts and collections: table directory, metrics, 'cmap', 'name' and glyph locations.
#include "glyphs/fit/TrueTypeFace.h"

#include "glyphs/fit/FitStream.h"
#include "glyphs/fit/FitTypes.h"
#include "glyphs/fit/Runtime.h"
#include "glyphs/fit/TrueTypeSource.h"

#include <algorithm>
#include <cstring>

namespace garnet::fit {
namespace {

constexpr std::uint32_t tag(const char (&t)[5])
{
    return std::uint32_t(std::uint8_t(t[0])) << 24 | std::uint32_t(std::uint8_t(t[1])) << 16
        | std::uint32_t(std::uint8_t(t[2])) << 8 | std::uint8_t(t[3]);
}

// Reading order; 'bloc' and 'bdat' lead. The flag marks required tables.
struct KnownTable {
    std::uint32_t tag;
    bool required;
};
constexpr KnownTable kTableOrder[] = {
    {tag("bloc"), false}, {tag("bdat"), false}, {tag("cmap"), true}, {tag("name"), true}, {tag("head"), true},
    {tag("maxp"), true},  {tag("hhea"), true},  {tag("hmtx"), true}, {tag("loca"), true}, {tag("glyf"), true},
    {tag("post"), true},  {tag("OS/2"), false}, {tag("mort"), false},
};
constexpr int kTableOrderCount = int(sizeof kTableOrder / sizeof kTableOrder[0]);

int rankOf(std::uint32_t t)
{
    for (int i = 0; i < kTableOrderCount; ++i)
        if (kTableOrder[i].tag == t)
            return i;
    return kTableOrderCount;
}

std::uint16_t u16At(const std::uint8_t* p) { return std::uint16_t(p[0] << 8 | p[1]); }
std::uint32_t u32At(const std::uint8_t* p) { return std::uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Owns one engine block for the length of a scope.
struct Block {
    std::uint8_t* p = nullptr;
    explicit Block(std::size_t n) : p(static_cast<std::uint8_t*>(engineAlloc(n ? n : 1))) {}
    ~Block() { engineFree(p); }
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
};

} // namespace

TrueTypeFace::~TrueTypeFace() { engineFree(nameTable_); }

std::int32_t TrueTypeFace::construct(const FitStream& stream) { return initFitFace(stream); }

std::int32_t TrueTypeFace::openInCollection(std::int32_t index)
{
    FitStream& s = *stream_;
    if (const std::int32_t e = openStream(s, 0))
        return e;
    std::uint8_t header[12];
    std::int32_t error = readExact(s, header, 12);
    const std::uint32_t fonts = u32At(header + 8);
    if (!error && (index < 0 || std::uint32_t(index) >= fonts || fonts >= 49))
        error = kFitBadData;
    std::uint8_t offsets[48 * 4];
    if (!error)
        error = readExact(s, offsets, std::int32_t(fonts * 4));
    if (!error) {
        const std::uint32_t at = u32At(offsets + 4 * index);
        error = at > 0x7FFFFFFF ? kFitEndOfData : seekStream(s, std::int32_t(at));
    }
    if (!error)
        error = openAt();
    closeStream(s);
    return error;
}

std::int32_t TrueTypeFace::open()
{
    FitStream& s = *stream_;
    if (const std::int32_t e = openStream(s, 0))
        return e;
    std::int32_t error = seekStream(s, 0);
    if (!error)
        error = openAt();
    closeStream(s);
    return error;
}

std::int32_t TrueTypeFace::openAt()
{
    FitStream& s = *stream_;
    std::int32_t error = 0;
    std::uint8_t header[12];
    if ((error = readExact(s, header, 12)))
        return error;
    const std::uint32_t tables = u16At(header + 4);
    if (tables > 48)
        return kFitBadData;
    TableEntry entries[48];
    std::uint8_t raw[48 * 16];
    if ((error = readExact(s, raw, std::int32_t(tables * 16))))
        return error;
    std::int32_t fileSize = 0;
    streamSize(s, fileSize);
    for (std::uint32_t i = 0; i < tables; ++i) {
        const std::uint8_t* e = raw + 16 * i;
        entries[i] = {u32At(e), u32At(e + 4), u32At(e + 8), u32At(e + 12)};
        // Tables must lie inside the file; the stream offsets are signed.
        if (entries[i].offset > std::uint32_t(fileSize) || entries[i].length > std::uint32_t(fileSize) - entries[i].offset)
            return kFitEndOfData;
    }
    // Readability pass: every table is read once through a work buffer.
    {
        std::int32_t size = 512 * 1024;
        std::uint8_t* work = nullptr;
        while (!(work = static_cast<std::uint8_t*>(engineAlloc(std::size_t(size))))) {
            size /= 2;
            if (size < 512)
                return kFitNoMemory;
        }
        for (std::uint32_t i = 0; i < tables && !error; ++i) {
            // The padding to four bytes is read where the file has it.
            std::uint32_t left = std::min((entries[i].length + 3) & ~3u, std::uint32_t(fileSize) - entries[i].offset);
            error = seekStream(s, std::int32_t(entries[i].offset));
            while (!error && left > 0) {
                const std::int32_t n = std::int32_t(std::min<std::uint32_t>(left, std::uint32_t(size)));
                error = readExact(s, work, n);
                left -= std::uint32_t(n);
            }
        }
        engineFree(work);
        if (error)
            return error;
    }
    for (const KnownTable& known : kTableOrder) {
        if (!known.required)
            continue;
        bool found = false;
        for (std::uint32_t i = 0; i < tables; ++i)
            found = found || entries[i].tag == known.tag;
        if (!found)
            return kFitBadData;
    }
    std::stable_sort(entries, entries + tables,
                     [](const TableEntry& a, const TableEntry& b) { return rankOf(a.tag) < rankOf(b.tag); });

    auto* source = new TrueTypeSource;
    if (!source)
        return kFitNoMemory;
    delete source_;
    source_ = source;

    auto window = [&](const TableEntry& e) {
        setWindow(s, -1, 0);
        setWindow(s, std::int32_t(e.offset), std::int32_t(e.length));
        return seekStream(s, 0);
    };
    for (std::uint32_t i = 0; i < tables && !error; ++i) {
        const TableEntry& e = entries[i];
        if (e.tag != tag("cmap") && e.tag != tag("name"))
            continue;
        if ((error = window(e)))
            break;
        if (e.tag == tag("cmap")) {
            Block table(e.length);
            if (!table.p) {
                error = kFitNoMemory;
                break;
            }
            if (readExact(s, table.p, std::int32_t(e.length)) == 0)
                readCmap(table.p, e.length); // a failing map does not fail the open
        } else {
            error = readNameTable(e.length);
        }
    }
    std::uint32_t* loca = nullptr;
    std::uint32_t glyfLength = 0;
    for (std::uint32_t i = 0; i < tables && !error; ++i) {
        const TableEntry& e = entries[i];
        if ((error = window(e)))
            break;
        std::uint8_t buf[64];
        if (e.tag == tag("head")) {
            if (!(error = readExact(s, buf, 54))) {
                unitsPerEm_ = u16At(buf + 18);
                locFormat_ = std::int16_t(u16At(buf + 50));
                if (unitsPerEm_ == 0)
                    error = kFitBadData;
            }
        } else if (e.tag == tag("maxp")) {
            if (!(error = readExact(s, buf, 4))) {
                maxpVersion_ = u32At(buf);
                error = readExact(s, buf + 4, maxpVersion_ > 0x00005000 ? 28 : 2);
            }
            if (!error && maxpVersion_ < 0x00005001)
                error = kFitBadData;
            if (!error) {
                numGlyphs_ = u16At(buf + 4);
                maxPoints_ = u16At(buf + 6);
                maxContours_ = u16At(buf + 8);
                maxCompositePoints_ = u16At(buf + 10);
                maxCompositeContours_ = u16At(buf + 12);
                error = source->allocatePointBuffers(std::max(maxContours_, maxCompositeContours_),
                                                     std::max(maxPoints_, maxCompositePoints_));
            }
        } else if (e.tag == tag("hhea")) {
            if (!(error = readExact(s, buf, 36)))
                numHMetrics_ = u16At(buf + 34);
        } else if (e.tag == tag("hmtx")) {
            error = readHorizontalMetrics(*source, numHMetrics_, numGlyphs_);
        } else if (e.tag == tag("OS/2")) {
            error = readExact(s, buf, std::int32_t(std::min<std::uint32_t>(e.length, 64)));
        } else if (e.tag == tag("post")) {
            error = readExact(s, buf, 32);
        } else if (e.tag == tag("loca")) {
            const std::uint32_t count = std::uint32_t(numGlyphs_) + 1;
            loca = static_cast<std::uint32_t*>(engineAlloc(count * 4));
            const std::int32_t width = locFormat_ == 0 ? 2 : 4;
            Block bytes(count * std::uint32_t(width));
            if (!loca || !bytes.p)
                error = kFitNoMemory;
            else if (!(error = readExact(s, bytes.p, std::int32_t(count) * width)))
                for (std::uint32_t g = 0; g < count; ++g)
                    loca[g] = width == 2 ? std::uint32_t(u16At(bytes.p + 2 * g)) * 2 : u32At(bytes.p + 4 * g);
        } else if (e.tag == tag("glyf")) {
            glyfLength = e.length;
            source->attachStream(stream_);
            source->unitsPerEm = unitsPerEm_;
            if (!loca)
                error = kFitBadData;
            for (std::uint32_t g = 0; g < numGlyphs_ && !error; ++g) {
                // Offsets must not decrease and must stay inside 'glyf'.
                if (loca[g + 1] < loca[g] || loca[g + 1] > glyfLength)
                    error = kFitBadData;
                else
                    error = source->registerGlyph(std::uint16_t(g), e.offset + loca[g], loca[g + 1] - loca[g]);
            }
            if (!error)
                error = source->ensureGlyphBuffer();
        }
    }
    engineFree(loca);
    setWindow(s, -1, 0);
    if (!error) {
        error = deriveCodeMaps();
        nameFromTable();
    }
    if (error) {
        delete source_;
        source_ = nullptr;
    }
    return error;
}

std::int32_t TrueTypeFace::readHorizontalMetrics(TrueTypeSource& source, std::int32_t metrics, std::int32_t glyphs)
{
    auto* table = static_cast<HMetric*>(engineAlloc(std::size_t(glyphs > 0 ? glyphs : 1) * sizeof(HMetric)));
    if (!table)
        return kFitNoMemory;
    std::int32_t error = metrics > glyphs || metrics < 1 ? kFitBadData : 0;
    std::uint8_t b[4];
    for (std::int32_t g = 0; g < metrics && !error; ++g)
        if (!(error = readExact(*stream_, b, 4)))
            table[g] = {u16At(b), std::int16_t(u16At(b + 2))};
    for (std::int32_t g = metrics; g < glyphs && !error; ++g)
        if (!(error = readExact(*stream_, b, 2)))
            table[g] = {table[metrics - 1].advance, std::int16_t(u16At(b))};
    if (error) {
        engineFree(table);
        return error;
    }
    return source.setHorizontalMetrics(table, glyphs);
}

std::int32_t TrueTypeFace::readCmap(const std::uint8_t* t, std::uint32_t length)
{
    if (length < 4 || u16At(t) != 0 || u16At(t + 2) > 48)
        return kFitBadData;
    const std::uint32_t n = u16At(t + 2);
    if (4 + 8 * n > length)
        return kFitEndOfData;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint8_t* r = t + 4 + 8 * i;
        const std::uint16_t platform = u16At(r), encoding = u16At(r + 2);
        const std::uint32_t offset = u32At(r + 4);
        int map = -1;
        if (platform == 0)
            map = 1;
        else if (platform == 1 && encoding <= 1)
            map = 2;
        else if (platform == 3 && encoding == 1)
            map = 3;
        if (map < 0)
            continue;
        if (offset > length || length - offset < 6)
            return kFitEndOfData;
        if (const std::int32_t e = readSubtable(map, t + offset, length - offset))
            return e;
    }
    return 0;
}

std::int32_t TrueTypeFace::readSubtable(int map, const std::uint8_t* p, std::uint32_t left)
{
    const std::uint16_t format = u16At(p);
    auto fits = [&](std::uint64_t offset, std::uint64_t n) { return offset + n <= left; };
    std::int32_t error = 0;
    switch (format) {
    case 0:
        if (!fits(6, 256))
            return kFitEndOfData;
        for (std::uint32_t c = 0; c < 256 && !error; ++c)
            error = addMapping(map, std::uint16_t(c), p[6 + c]);
        return error;
    case 2: {
        if (!fits(6, 512))
            return kFitEndOfData;
        std::uint32_t largest = 0;
        for (int h = 0; h < 256; ++h)
            largest = std::max<std::uint32_t>(largest, u16At(p + 6 + 2 * h) / 8);
        const std::uint32_t subheaders = 6 + 512;
        if (!fits(subheaders, (largest + 1) * 8))
            return kFitEndOfData;
        for (std::uint32_t h = 0; h < 256 && !error; ++h) {
            const std::uint32_t key = u16At(p + 6 + 2 * h) / 8;
            if (h != 0 && key == 0)
                continue;
            const std::uint8_t* sub = p + subheaders + 8 * key;
            const std::uint32_t firstCode = u16At(sub), count = std::min<std::uint32_t>(u16At(sub + 2), 256);
            const std::int16_t delta = std::int16_t(u16At(sub + 4));
            const std::uint64_t array = std::uint64_t(subheaders + 8 * key + 6) + u16At(sub + 6);
            for (std::uint32_t j = 0; j < count && !error; ++j) {
                if (!fits(array + 2 * j, 2))
                    return kFitEndOfData;
                const std::uint16_t v = u16At(p + array + 2 * j);
                if (v != 0)
                    error = addMapping(map, std::uint16_t(h * 256 + firstCode + j), std::uint16_t(v + delta));
            }
        }
        return error;
    }
    case 4: {
        if (!fits(6, 8))
            return kFitEndOfData;
        const std::uint32_t segments = u16At(p + 6) / 2;
        const std::uint32_t ends = 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                            ranges = deltas + 2 * segments;
        if (!fits(ranges, 2 * segments))
            return kFitEndOfData;
        for (std::uint32_t i = 0; i < segments && !error; ++i) {
            const std::uint32_t end = u16At(p + ends + 2 * i);
            if (end == 0xFFFF)
                break;
            const std::uint32_t start = u16At(p + starts + 2 * i);
            const std::uint16_t delta = u16At(p + deltas + 2 * i);
            const std::uint32_t rangeOffset = u16At(p + ranges + 2 * i);
            for (std::uint32_t c = start; c <= end && !error; ++c) {
                if (rangeOffset == 0) {
                    error = addMapping(map, std::uint16_t(c), std::uint16_t(c + delta));
                    continue;
                }
                const std::uint64_t at = std::uint64_t(ranges + 2 * i) + rangeOffset + 2 * (c - start);
                if (!fits(at, 2))
                    return kFitEndOfData;
                const std::uint16_t v = u16At(p + at);
                error = addMapping(map, std::uint16_t(c), v == 0 ? 0 : std::uint16_t(v + delta));
            }
        }
        return error;
    }
    case 6: {
        if (!fits(6, 4))
            return kFitEndOfData;
        const std::uint32_t first = u16At(p + 6), count = u16At(p + 8);
        if (!fits(10, 2 * count))
            return kFitEndOfData;
        for (std::uint32_t j = 0; j < count && !error; ++j)
            error = addMapping(map, std::uint16_t(first + j), u16At(p + 10 + 2 * j));
        return error;
    }
    case 12: {
        // 32-bit codes: the maps are 16-bit, so the groups below 0x10000 contribute.
        if (!fits(12, 4))
            return kFitEndOfData;
        const std::uint32_t groups = u32At(p + 12);
        if (groups > (left - 16) / 12)
            return kFitEndOfData;
        for (std::uint32_t g = 0; g < groups && !error; ++g) {
            const std::uint8_t* q = p + 16 + 12 * g;
            const std::uint32_t start = u32At(q), end = std::min<std::uint32_t>(u32At(q + 4), 0xFFFF);
            const std::uint32_t glyph = u32At(q + 8);
            for (std::uint32_t c = start; c <= end && !error; ++c)
                error = addMapping(map, std::uint16_t(c), std::uint16_t(glyph + (c - start)));
        }
        return error;
    }
    case 14:
        return 0; // variation sequences carry no plain mappings; later maps still count
    default:
        return kFitBadData;
    }
}

std::int32_t TrueTypeFace::readNameTable(std::uint32_t length)
{
    auto* table = static_cast<std::uint8_t*>(engineAlloc(length ? length : 1));
    if (!table)
        return kFitNoMemory;
    if (const std::int32_t e = readExact(*stream_, table, std::int32_t(length))) {
        engineFree(table);
        return e;
    }
    bool ok = length >= 6 && u16At(table) == 0;
    const std::uint32_t count = ok ? u16At(table + 2) : 0, strings = ok ? u16At(table + 4) : 0;
    ok = ok && length >= 6 + 12 * count && strings >= 6 + 12 * count;
    for (std::uint32_t i = 0; ok && i < count; ++i) {
        const std::uint8_t* r = table + 6 + 12 * i;
        ok = std::uint64_t(strings) + u16At(r + 10) + u16At(r + 8) <= length;
    }
    if (!ok) {
        engineFree(table); // a malformed table is dropped without error
        return 0;
    }
    engineFree(nameTable_);
    nameTable_ = table;
    nameSize_ = length;
    return 0;
}

void TrueTypeFace::nameFromTable()
{
    if (!nameTable_ || name_[0] != 0)
        return;
    const std::uint32_t count = u16At(nameTable_ + 2), strings = u16At(nameTable_ + 4);
    const std::uint8_t* chosen = nullptr;
    const std::uint8_t* other = nullptr;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t* r = nameTable_ + 6 + 12 * i;
        if (u16At(r) != 1 || u16At(r + 6) != 4 || u16At(r + 8) >= 255)
            continue;
        (u16At(r + 2) == 1 ? chosen : other) = r;
    }
    const std::uint8_t* r = chosen ? chosen : other;
    if (!r)
        return;
    char text[256];
    const std::uint32_t n = u16At(r + 8);
    std::memcpy(text, nameTable_ + strings + u16At(r + 10), n);
    text[n] = 0;
    setFaceName(text);
}

} // namespace garnet::fit
