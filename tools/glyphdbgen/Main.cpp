// The glyph database generator: draws a font's Latin, kana and JIS level 1 and 2 kanji into glyph pages, writes a .gfz.
#include "GlyphDatabaseWriter.h"

#include "objects/ObjectSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: glyphdbgen --font FILE --out FILE.gfz [--point N] [--page N]\n"
                         "                  [--sets latin,kana,kanji1,kanji2] [--name TEXT] [--check]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    glyphdbgen::Options options;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--font") {
            const char* v = value();
            if (v == nullptr)
                return usage();
            options.fontPath = v;
        } else if (arg == "--out") {
            const char* v = value();
            if (v == nullptr)
                return usage();
            options.outPath = v;
        } else if (arg == "--point" || arg == "--page") {
            const char* v = value();
            const long n = v != nullptr ? std::strtol(v, nullptr, 10) : 0;
            if (n <= 0 || n > 4096)
                return usage();
            (arg == "--point" ? options.point : options.pageSize) = std::uint32_t(n);
        } else if (arg == "--sets") {
            const char* v = value();
            if (v == nullptr || !glyphdbgen::parseSets(v, options.sets))
                return usage();
        } else if (arg == "--name") {
            const char* v = value();
            if (v == nullptr)
                return usage();
            options.name = v;
        } else if (arg == "--check") {
            check = true;
        } else {
            return usage();
        }
    }
    if (options.fontPath.empty() || options.outPath.empty())
        return usage();
    obsidian::initialize(0);
    glyphdbgen::Summary summary;
    std::string error;
    int rc = 0;
    if (!glyphdbgen::writeDatabase(options, summary, error)) {
        std::fprintf(stderr, "glyphdbgen: %s\n", error.c_str());
        rc = 1;
    } else {
        std::printf("%u glyphs (%u without image, %u not in the font) on %u pages of %u x %u\n", summary.glyphs,
                    summary.blank, summary.missing, summary.pages, options.pageSize, options.pageSize);
        if (check && !glyphdbgen::checkDatabase(options, summary, error)) {
            std::fprintf(stderr, "glyphdbgen: check failed: %s\n", error.c_str());
            rc = 1;
        }
    }
    obsidian::terminate();
    return rc;
}
