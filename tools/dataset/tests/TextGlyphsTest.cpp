// Every character the program writes from its own tables has a glyph in the outline font that draws it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "DataRequests.h"
#include "framework/ErrorStringTable.h"
#include "framework/ErrorTable.h"
#include "glyphs/Font.h"
#include "testmenu/OPM_StringTable.h"

namespace {

using dataset_test::dataPath;

// The code points of a UTF-8 text.
std::vector<std::uint32_t> codePoints(const std::string& utf8)
{
    std::vector<std::uint32_t> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = std::uint8_t(utf8[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        std::uint32_t c = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + std::size_t(k) < utf8.size(); ++k)
            c = c << 6 | (std::uint8_t(utf8[i + std::size_t(k)]) & 0x3F);
        out.push_back(c);
        i += std::size_t(extra) + 1;
    }
    return out;
}

struct Text {
    std::string where;
    std::string utf8;
};

// The error screens' texts: the table's default texts and every string of ErrorString.csv.
std::vector<Text> errorTexts()
{
    std::vector<Text> out;
    for (std::uint32_t i = 0; i < app::kErrorCount; ++i)
        out.push_back({"error row " + std::to_string(i), app::ErrorStringTable::toUtf8(app::ErrorTable[i].defaultText)});
    app::ErrorStringTable table;
    table.load(dataPath("./Data/ErrorString.csv").c_str());
    for (std::uint32_t i = 0; i < app::kErrorCount; ++i)
        for (std::uint32_t j = 0; j < 3; ++j)
            if (const std::string* s = table.get(i, j))
                out.push_back({"ErrorString.csv error " + std::to_string(i), app::ErrorStringTable::toUtf8(*s)});
    for (std::uint32_t k = 0; k < 6; ++k)
        for (std::uint32_t j = 0; j < 2; ++j)
            if (const std::string* s = table.getExtra(k, j))
                out.push_back({"ErrorString.csv group " + std::to_string(k), app::ErrorStringTable::toUtf8(*s)});
    return out;
}

// The test menus' string tables (code page 932), every id that has a text.
std::vector<Text> menuTexts()
{
    std::vector<Text> out;
    for (std::uint32_t id = 0; id < 100000; ++id)
        for (const char* s : {app::opmStringTableText(id), app::opmStringTableMoreText(id)})
            if (s != nullptr)
                out.push_back({"string id " + std::to_string(id), app::ErrorStringTable::toUtf8(s)});
    return out;
}

TEST(TextGlyphs, EveryCharacterOfTheMenuAndErrorTextsHasAGlyphInItsFont)
{
    const std::vector<Text> errors = errorTexts(), menus = menuTexts();
    ASSERT_GT(menus.size(), 300u);
    const struct {
        const char* font;
        const std::vector<Text>* texts;
    } cases[] = {
        {"./Data/font/FiT1KNewRodin-B-U.fit", &errors}, // the error overlay and the reset-key warning
        {"./Data/font/FiTRodinL-U.fit", &menus},         // the test menus
        {"./Data/font/FiTRodinL-U.fit", &errors},        // the trouble log pages name the errors
    };
    for (const auto& c : cases) {
        garnet::fit::Font font;
        ASSERT_TRUE(font.loadFile(dataPath(c.font).c_str(), 0)) << c.font;
        std::size_t kana = 0;
        for (const Text& t : *c.texts)
            for (std::uint32_t code : codePoints(t.utf8)) {
                if (code <= 0x20 || code == 0x3000)
                    continue; // blanks have no outline
                kana += code >= 0x3041 && code <= 0x30FF;
                EXPECT_TRUE(code <= 0xFFFF && font.glyphForUnicode(std::uint16_t(code)) != 0)
                    << c.font << " has no glyph for U+" << std::hex << code << " of " << t.where << ": " << t.utf8;
            }
        EXPECT_GT(kana, 10u) << "the texts hold kana";
    }
}

} // namespace
