// Writes an FWJ font: fwjwriter <TrueType font> <output> FWJM|FWJ1 <units per em> <code ranges, e.g. 20-7E,3042-3093>.
#include "FwjWriter.h"
#include "TrueTypeImport.h"

#include "glyphs/Font.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: fwjwriter <font.ttf> <out.fit> FWJM|FWJ1 <units per em> <ranges>\n");
        return 2;
    }
    garnet::fit::Font font;
    if (!font.loadFile(argv[1], 0, 0)) {
        std::fprintf(stderr, "fwjwriter: cannot open %s as a TrueType font\n", argv[1]);
        return 1;
    }
    const auto flavour = std::strcmp(argv[3], "FWJ1") == 0 ? tools::fwj::Flavour::Fwj1 : tools::fwj::Flavour::Fwjm;
    const int upem = std::atoi(argv[4]);
    std::vector<std::uint16_t> codes;
    for (char* range = std::strtok(argv[5], ","); range; range = std::strtok(nullptr, ",")) {
        char* dash = std::strchr(range, '-');
        const unsigned long first = std::strtoul(range, nullptr, 16);
        const unsigned long last = dash ? std::strtoul(dash + 1, nullptr, 16) : first;
        for (unsigned long c = first; c <= last && c <= 0xFFFF; ++c)
            codes.push_back(std::uint16_t(c));
    }
    // FWJM stores y as a byte above the descent, so its ascent leaves room for descenders.
    const int ascent = flavour == tools::fwj::Flavour::Fwjm ? upem * 76 / 100 : upem * 88 / 100;
    tools::fwj::FontData data = tools::fwj::importTrueType(font, codes, upem, ascent, font.name());
    // FWJM coordinates are bytes: glyphs reaching outside that grid are left out.
    const std::uint32_t widths[15] = {};
    std::size_t dropped = 0;
    std::erase_if(data.glyphs, [&](const tools::fwj::Glyph& g) {
        const bool bad = tools::fwj::writeProgram(g, flavour, upem - data.ascent, widths).empty();
        if (bad)
            std::fprintf(stderr, "fwjwriter: U+%04X does not fit the format and is left out\n", unsigned(g.code));
        dropped += bad;
        return bad;
    });
    const std::vector<std::uint8_t> bytes = tools::fwj::writeFont(data, flavour);
    std::FILE* out = bytes.empty() ? nullptr : std::fopen(argv[2], "wb");
    if (!out || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
        std::fprintf(stderr, "fwjwriter: cannot write %s\n", argv[2]);
        if (out)
            std::fclose(out);
        return 1;
    }
    std::fclose(out);
    std::printf("fwjwriter: %zu glyphs written, %zu left out\n", data.glyphs.size(), dropped);
    return 0;
}
