// Fuzz target: glyph databases, compressed or as a bare object stream, loaded and looked up by every code.
#include "basalt/Platform.h"
#include "glyphs/Database.h"
#include "objects/ObjectSystem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
int quiet(unsigned, const char*) { return 0; }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    obsidian::initialize(0);
    ore::Platform::setReportHook(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so any read past the input is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    garnet::Database* db = garnet::Database::loadFromMemory(bytes.data(), std::uint32_t(bytes.size()));
    if (db == nullptr)
        return 0;
    const std::uint32_t first = db->firstCode(), last = db->lastCode();
    for (std::uint32_t code = first == 0 ? 0 : first - 1; code <= last + 1 && code <= 0xFFFF; ++code) {
        const garnet::Glyph* g = db->findGlyph(std::uint16_t(code));
        if (g != nullptr && g->code != code)
            __builtin_trap();
        if (g != nullptr)
            for (std::uint16_t second : {0x20, 0x41, 0x56, 0x3042})
                (void)db->getKerning(std::uint16_t(code), second);
    }
    for (std::uint16_t sjis : {0x41, 0xB1, 0x8140, 0x82A0, 0x889F, 0xEAA4, 0xFFFF})
        (void)db->findGlyphBySjis(sjis);
    db->close();
    return 0;
}
