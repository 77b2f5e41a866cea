// Fuzz target: any bytes as a TrueType font or collection, opened, looked up and rendered.
#include "glyphs/Font.h"
#include "glyphs/Rasterizer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    garnet::fit::Font font;
    // Collections take the face index from the input's last byte.
    if (!font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), data[size - 1] & 3, 0))
        return 0;
    for (std::uint16_t code : {0x20, 0x41, 0x42, 0x43, 0x3042})
        font.glyphForUnicode(code);
    garnet::fit::Rasterizer r;
    for (std::uint32_t flags : {0u, 2u, 3u}) {
        if (!r.setup(&font, 9, 0, flags, 1))
            continue;
        const int glyphs = font.glyphCount() < 8 ? font.glyphCount() : 8;
        for (int g = 0; g < glyphs; ++g)
            r.renderGlyph(std::uint16_t(g), g & 1, (g % 3) - 1);
    }
    return 0;
}
