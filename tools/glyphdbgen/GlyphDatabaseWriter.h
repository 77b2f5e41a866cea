// Draws the glyphs of a font into pages and stores them as a glyph database.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace glyphdbgen {

enum Set : std::uint32_t { kLatin = 1, kKana = 2, kKanji1 = 4, kKanji2 = 8 };

struct Options {
    std::string fontPath;
    std::string outPath;
    std::string name = "generated";
    std::uint32_t point = 10;
    std::uint32_t pageSize = 1024;
    std::uint32_t sets = kLatin | kKana | kKanji1 | kKanji2;
};

struct Summary {
    std::uint32_t glyphs = 0;
    std::uint32_t blank = 0;   // drawn without ink (spaces)
    std::uint32_t missing = 0; // codes of the sets that the font lacks
    std::uint32_t pages = 0;
};

bool parseSets(const char* text, std::uint32_t& sets);
// The UTF-16 codes of the sets, ascending and unique.
std::vector<std::uint16_t> codesOf(std::uint32_t sets);
bool writeDatabase(const Options& options, Summary& summary, std::string& error);
// Loads what was written and checks every glyph's record and ink.
bool checkDatabase(const Options& options, const Summary& summary, std::string& error);

} // namespace glyphdbgen
