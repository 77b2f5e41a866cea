// Fuzz target: FWJ font files and bare FWJ glyph programs, decoded, hinted and rendered.
#include "glyphs/Font.h"
#include "glyphs/Rasterizer.h"
#include "glyphs/fit/ContourList.h"
#include "glyphs/fit/FitArray.h"
#include "glyphs/fit/HintData.h"
#include "glyphs/fit/NibbleDecoder.h"
#include "glyphs/fit/PixelWriter.h"
#include "glyphs/fit/RenderOutline.h"
#include "glyphs/fit/StemHinter.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Throws away all output, so a render exercises only the outline walk and the scan conversion.
// isPixelSet answers false every time, so code that asks before setting a pixel takes the unset
// path.
class NullWriter final : public garnet::fit::PixelWriter {
public:
    void moveTo(std::int32_t, std::int32_t) override {}
    void advance(std::int32_t) override {}
    void putCoverage(std::int32_t) override {}
    void setPixel() override {}
    bool isPixelSet() override { return false; }
};

// A whole file: the input after its first byte, with the FWJM or FWJ1 tag put in front.
void fuzzFile(const std::uint8_t* data, std::size_t size, bool one)
{
    // Four extra bytes make room for the tag, so an empty input still gives a buffer of four
    // bytes. The vector is declared before font and therefore outlives it.
    std::vector<std::uint8_t> bytes(size + 4);
    std::memcpy(bytes.data(), one ? "FWJ1" : "FWJM", 4);
    std::memcpy(bytes.data() + 4, data, size);
    garnet::fit::Font font;
    if (!font.loadMemory(bytes.data(), std::uint32_t(bytes.size()), 0))
        return;
    font.glyphForUnicode(0x41);
    font.glyphForShiftJis(0x82A0);
    garnet::fit::Rasterizer r;
    for (std::uint32_t flags : {1u, 3u}) {
        if (!r.setup(&font, 12, 0, flags, 1))
            continue;
        // At most eight glyphs are rendered in each pass, which bounds the time one input can
        // take.
        const int glyphs = font.glyphCount() < 8 ? font.glyphCount() : 8;
        for (int g = 0; g < glyphs; ++g)
            r.renderGlyph(std::uint16_t(g), false, -1);
    }
}

// A glyph program alone, through the decoder, the hinter and both scan converters.
void fuzzProgram(const std::uint8_t* data, std::size_t size, bool delta)
{
    using namespace garnet::fit;
    // Fourteen plain widths and, last, -21 as an unsigned value (0xFFFFFFEB), far outside the
    // range of the others.
    static const std::uint32_t widths[15] = {20, 40, 60, 80, 100, 120, 140, 160, 180, 200, 220, 240, 260, 280,
                                             std::uint32_t(-21)};
    ContourList outline;
    HintData hints;
    OutlineBuilder builder(&outline, &hints);
    const std::int32_t status = delta ? decodeDeltaOutline(data, std::uint32_t(size), builder, widths)
                                      : decodeAbsoluteOutline(data, std::uint32_t(size), builder, 40, widths);
    if (status != 0)
        return;
    // Only the first pair is filled, with 5120 and 5760; the other fifteen rows stay zero.
    std::int32_t standard[16][2] = {};
    standard[0][0] = 80 * 64;
    standard[0][1] = 90 * 64;
    StemHinter hinter(1000, 880, standard);
    hinter.configure(64, 32, 16);
    hinter.setSize(20, 20);
    hinter.transform(outline, nullptr, &hints);
    FitArray records;
    records.init(8, 256, 256, true);
    NullWriter writer;
    // Both calls share one records array, so the second starts from whatever the first left in it.
    renderOutline(outline, records, writer, 9, nullptr, nullptr);
    renderOutline(outline, records, writer, 1, nullptr, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The low two bits pick the route and the rest are ignored: 0x05 gives 1, a file tagged FWJ1.
    // This byte is not passed on, hence data + 1 and size - 1.
    switch (data[0] & 3) {
    case 0:
        fuzzFile(data + 1, size - 1, false);
        break;
    case 1:
        fuzzFile(data + 1, size - 1, true);
        break;
    case 2:
        fuzzProgram(data + 1, size - 1, false);
        break;
    default:
        fuzzProgram(data + 1, size - 1, true);
        break;
    }
    return 0;
}
