// One outline font file in memory: recognises its kind, opens the engine face, answers glyph lookups.
#pragma once

#include <cstdint>

namespace garnet::fit {

class ContourList;
class FitFace;
class GlyphScaler;
class HintData;
class MemoryStream;

enum FontKind : std::int32_t { kFontNone = 0, kFontFwjm = 1, kFontFwj1 = 2, kFontTrueType = 3, kFontCollection = 4 };

class Font {
public:
    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    virtual ~Font();

    // faceIndex matters only for collections (-1 when not given).
    bool loadFile(const char* path, std::int32_t faceIndex, int keep);
    bool loadFile(const char* path, int keep) { return loadFile(path, -1, keep); }
    // The caller's bytes, not copied; they must outlive the font.
    bool loadMemory(const void* bytes, std::uint32_t count, std::int32_t faceIndex, int keep);
    bool loadMemory(const void* bytes, std::uint32_t count, int keep) { return loadMemory(bytes, count, -1, keep); }
    void close();

    // Keeps the stream open across many glyph loads.
    bool beginAccess();
    void endAccess();

    std::int32_t unitsPerEm() const;
    std::int32_t ascent() const; // font units
    std::int32_t glyphCount() const;
    std::uint16_t glyphForUnicode(std::uint16_t code) const;
    std::uint16_t glyphForShiftJis(std::uint16_t code) const;
    bool loadGlyph(std::uint16_t glyph, HintData* hints, ContourList& outline) const;
    GlyphScaler* createScaler(std::uint32_t a, std::uint32_t b, std::uint32_t c) const;
    static void releaseScaler(GlyphScaler* scaler);

    std::int32_t kind() const { return kind_; }
    std::int32_t encoding() const { return encoding_; }
    std::uint32_t flags() const { return flags_; }
    const char* name() const { return name_ ? name_ : ""; }
    FitFace* face() const { return face_; }

private:
    bool openFromBytes(std::int32_t faceIndex);

    char* name_ = nullptr;
    std::uint32_t flags_ = 0; // bit 0 owns the bytes, bit 1 keep
    std::int32_t kind_ = kFontNone;
    FitFace* face_ = nullptr;
    MemoryStream* stream_ = nullptr;
    std::int32_t encoding_ = -1;
    std::uint8_t* bytes_ = nullptr;
    std::uint32_t count_ = 0;
};

} // namespace garnet::fit
