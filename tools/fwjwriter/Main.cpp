// Writes an FWJ font: fwjwriter <TrueType font>[+<fallback font>] <output> FWJM|FWJ1 <units per em> <code ranges,
// e.g. 20-7E,3042-3093>. Codes the first font lacks come from the fallback (a Latin face without kana or kanji).
#include "FwjWriter.h"
#include "TrueTypeImport.h"

#include "glyphs/Font.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: fwjwriter <font.ttf>[+<fallback.ttf>] <out.fit> FWJM|FWJ1 <units per em> <ranges>\n");
        return 2;
    }
    const std::string sources = argv[1];
    // The first '+' separates the two paths, so the main font's path cannot contain one. Without
    // it substr takes the whole argument and the fallback stays unused.
    const std::size_t plus = sources.find('+');
    const std::string mainPath = sources.substr(0, plus);
    const std::string fallbackPath = plus == std::string::npos ? std::string() : sources.substr(plus + 1);
    garnet::fit::Font font, fallback;
    for (const auto& [f, path] : {std::pair{&font, mainPath}, std::pair{&fallback, fallbackPath}})
        if (!path.empty() && !f->loadFile(path.c_str(), 0, 0)) {
            std::fprintf(stderr, "fwjwriter: cannot open %s as a TrueType font\n", path.c_str());
            return 1;
        }
    // Any word other than exactly "FWJ1" selects FWJM.
    const auto flavour = std::strcmp(argv[3], "FWJ1") == 0 ? tools::fwj::Flavour::Fwj1 : tools::fwj::Flavour::Fwjm;
    const int upem = std::atoi(argv[4]);
    std::vector<std::uint16_t> codes;
    // strtok puts a terminator over each comma, so the strchr inside the loop sees a dash of the
    // current range only.
    for (char* range = std::strtok(argv[5], ","); range; range = std::strtok(nullptr, ",")) {
        char* dash = std::strchr(range, '-');
        const unsigned long first = std::strtoul(range, nullptr, 16);
        const unsigned long last = dash ? std::strtoul(dash + 1, nullptr, 16) : first;
        // The counter is wider than 16 bits so that the loop can pass 0xFFFF and stop. A range
        // whose end is below its start adds nothing.
        for (unsigned long c = first; c <= last && c <= 0xFFFF; ++c)
            codes.push_back(std::uint16_t(c));
    }
    // FWJM stores y as a byte above the descent, so its ascent leaves room for descenders.
    const int ascent = flavour == tools::fwj::Flavour::Fwjm ? upem * 76 / 100 : upem * 88 / 100;
    // FWJM coordinates are bytes: glyphs reaching outside that grid are left out.
    const std::uint32_t widths[15] = {};
    // Tries each glyph out with the same y offset writeFont will use, since one failure there
    // would cost the whole font. The table of zeros forces the importer's positive stem widths to
    // be checked as written-out values, the stricter case. For FWJM at 256 units the ascent is
    // 194, so y may go down to -62.
    auto dropUnfit = [&](tools::fwj::FontData& d) {
        std::vector<std::uint16_t> out;
        std::erase_if(d.glyphs, [&](const tools::fwj::Glyph& g) {
            const bool bad = tools::fwj::writeProgram(g, flavour, upem - d.ascent, widths).empty();
            if (bad)
                out.push_back(g.code);
            return bad;
        });
        return out;
    };
    tools::fwj::FontData data = tools::fwj::importTrueType(font, codes, upem, ascent, font.name());
    std::vector<std::uint16_t> unfit = dropUnfit(data);
    if (!fallbackPath.empty()) {
        // What the main face lacks, or cannot code, the fallback gives.
        std::vector<std::uint16_t> rest;
        // Looks at the glyphs that remain, so codes the main face lacks and codes just dropped are
        // both asked of the fallback.
        for (std::uint16_t c : codes)
            if (std::none_of(data.glyphs.begin(), data.glyphs.end(), [c](const tools::fwj::Glyph& g) { return g.code == c; }))
                rest.push_back(c);
        tools::fwj::FontData more = tools::fwj::importTrueType(fallback, rest, upem, ascent, font.name());
        const std::vector<std::uint16_t> unfitToo = dropUnfit(more);
        // A code the fallback supplied is no longer missing; one that failed in both faces comes
        // back through unfitToo.
        std::erase_if(unfit, [&](std::uint16_t c) {
            return std::any_of(more.glyphs.begin(), more.glyphs.end(), [c](const tools::fwj::Glyph& g) { return g.code == c; });
        });
        unfit.insert(unfit.end(), unfitToo.begin(), unfitToo.end());
        data.glyphs.insert(data.glyphs.end(), more.glyphs.begin(), more.glyphs.end());
        // The fallback's glyphs were appended at the end, but writeFont needs ascending codes.
        std::sort(data.glyphs.begin(), data.glyphs.end(),
                  [](const tools::fwj::Glyph& a, const tools::fwj::Glyph& b) { return a.code < b.code; });
    }
    std::sort(unfit.begin(), unfit.end());
    // unique removes neighbouring repeats only, hence the sort before it. A code rejected in both
    // faces is then reported once.
    unfit.erase(std::unique(unfit.begin(), unfit.end()), unfit.end());
    for (std::uint16_t c : unfit)
        std::fprintf(stderr, "fwjwriter: U+%04X does not fit the format and is left out\n", unsigned(c));
    // Counts codes whose glyphs could not be coded. Codes for which no face has a glyph get
    // neither a warning nor a place in this number.
    const std::size_t dropped = unfit.size();
    const std::vector<std::uint8_t> bytes = tools::fwj::writeFont(data, flavour);
    // With no bytes to write the file is not opened, so an existing output keeps its content.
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
