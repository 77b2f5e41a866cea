// The global environment record's defaults bit for bit, its stream layout read by the independent checker,
// and loading: valid streams, garbage, a root of another class and refused library versions.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "basalt/LogCapture.h"
#include "objects/Schema.h"
#include "objects/Serializer.h"
#include "objects/StreamWriter.h"
#include "testing/Scratch.h"
#include "zircon/GlobalEnv.h"
#include "zircon/GlobalEnvData.h"

namespace other {
// A second library with a single record class, so that a stream can be well formed and still have
// a root that is not the environment record.
OBSIDIAN_LIBRARY(Libother, "other", 1, 1, 1)
class Thing : public obsidian::Object {
    OBSIDIAN_RECORD(Thing, obsidian::Object)
public:
    obsidian::u32 _value;
};
OBSIDIAN_DEFINE_LIBRARY(Libother)
OBSIDIAN_DEFINE_RECORD(other, Thing, Libother) { OBSIDIAN_FIELD(_value, u32, 7u); }
} // namespace other

namespace {

using zircon::GlobalEnvData;

// Copies the representation with memcpy, which is defined behaviour where reading through a cast
// pointer would not be. Comparing bits is stricter than comparing floats: 0.0f and -0.0f are equal
// as floats but differ here.
std::uint32_t bits(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Gives back what the command printed to its standard output. If the pipe cannot be opened the
// result is empty, so a caller has to look for text that must be present, not just for the absence
// of an error.
std::string run(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        // Appending by the count read, not as a C string, keeps a short last block and any NUL
        // bytes intact.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// The bytes of a stream holding one environment record with the given point lights.
std::vector<obsidian::u8> streamWithLights(int lights, float firstRange = 8.0f)
{
    obsidian::StreamWriter w;
    auto* data = w.create<GlobalEnvData>();
    data->_PLight.resize(lights);
    // With no lights there is no element 0 to write, and firstRange is unused.
    if (lights > 0)
        data->_PLight.data()[0]._range = firstRange;
    // The number is a field of its own beside the array's count; resizing the array does not set
    // it, so the two are brought into line here.
    data->_PLightNumber = std::uint32_t(lights);
    // Differs from the default of 8000, so a loaded record can be told from a fresh one. The value
    // is exact in binary, which lets the tests compare it with ==.
    data->_FogFar = 1234.5f;
    return w.bytes();
}

// The library record "zircon" is its name (length, text, NUL) and a 32-bit version.
void patchLibraryVersion(std::vector<obsidian::u8>& bytes, std::int32_t version)
{
    // The hex escape ends before the z, which is no hex digit, so the array is 07, six letters and
    // the NUL: 8 bytes. The length 7 counts the NUL as well.
    const char name[] = "\x07zircon";
    auto at = std::search(bytes.begin(), bytes.end(), name, name + sizeof name); // with the NUL
    // A fatal assertion leaves only this helper, not the test that called it. It keeps the copy
    // below from writing past the end when the name is not in the stream.
    ASSERT_NE(at, bytes.end());
    // The version starts right after the 8 bytes matched. It is written in the host's byte order,
    // and nothing else in the stream changes.
    std::memcpy(&*(at + sizeof name), &version, 4);
}

} // namespace

// A GlobalEnv that has loaded nothing must already hold a complete record, which is what these
// checks read.
TEST(GlobalEnvData, DefaultsHoldToTheLastBit)
{
    zircon::GlobalEnv environment;
    const GlobalEnvData* d = environment.getData();
    ASSERT_NE(d, nullptr);
    struct Value {
        const char* name;
        float actual;
        std::uint32_t expected; // f32 bits
    };
    // The expected values are bit patterns, so no decimal rounding gets in between. For example
    // 0x45FA0000 has exponent 139 - 127 = 12 and fraction 1.953125, so it is 4096 * 1.953125 =
    // 8000, the default fog distance that the failure test below expects again.
    const Value values[] = {
        {"_DLightDirection.y", d->_DLightDirection.y, 0x3F800000}, {"_HSLightSky.x", d->_HSLightSky.x, 0x3F19999A},
        {"_HSLightSky.y", d->_HSLightSky.y, 0x3F333333},         {"_HSLightGround.y", d->_HSLightGround.y, 0x3EB33333},
        {"_HSLightGround.z", d->_HSLightGround.z, 0x3E4CCCCD},   {"_ScatterRateOfEachColor.x", d->_ScatterRateOfEachColor.x, 0x3F23D70A},
        {"_ScatterRate", d->_ScatterRate, 0x3E4CCCCD},           {"_Distance", d->_Distance, 0x43C80000},
        {"_ClearRateU", d->_ClearRateU, 0x3F666666},             {"_GroundColorU.y", d->_GroundColorU.y, 0x3EB33333},
        {"_MeterUnit", d->_MeterUnit, 0x41200000},               {"_GlareThreshold", d->_GlareThreshold, 0x40000000},
        {"_DOFDistance", d->_DOFDistance, 0x41A00000},           {"_FogFar", d->_FogFar, 0x45FA0000},
        {"_FogColor.y", d->_FogColor.y, 0x3E75C28F},             {"_FogColorScale", d->_FogColorScale, 0x40800000},
        {"_HeightFogThickness", d->_HeightFogThickness, 0x3F666666}, {"_HeightFogColor.x", d->_HeightFogColor.x, 0x3F733333},
        {"_HeightFogColor.y", d->_HeightFogColor.y, 0x3F7851EC}, {"_HeightFogColorScale", d->_HeightFogColorScale, 0x3F866666},
        {"_NoLightingShadowColor.z", d->_NoLightingShadowColor.z, 0x3F333333},
    };
    // The field's name goes out with a mismatch, since the loop gives every value the same source
    // position.
    for (const Value& v : values)
        EXPECT_EQ(bits(v.actual), v.expected) << v.name;
    // The default number is 0 although the array below holds four lights: the two are independent.
    EXPECT_EQ(d->_PLightNumber, 0u);
    EXPECT_EQ(d->_GlareResolution, 2u);
    EXPECT_EQ(d->_DOFResolution, 2u);
    EXPECT_EQ(d->_LightScatteringMode, 1u);
    EXPECT_EQ(d->_SoftShadowSampling, 0u);
    EXPECT_TRUE(d->_EnableShadowCast);
    EXPECT_FALSE(d->_EnableCascade || d->_EnableHeightFog || d->_EnableDistanceSort || d->_EnableFilterGamma);
    // Fatal, because the loop reads four elements through the raw data pointer and would run past
    // a shorter array.
    ASSERT_EQ(d->_PLight.getCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const zircon::PointLightStruct& p = d->_PLight.data()[i];
        EXPECT_EQ(p._position.x, 0.0f);
        EXPECT_EQ(p._color[0], 1.0f);
        EXPECT_EQ(p._color[3], 1.0f);
        EXPECT_EQ(p._range, 8.0f);
    }
}

// The record is written by the library and read back by a separate Python script, so a mistake
// made alike in the library's writer and reader would still show.
TEST(GlobalEnvData, TheCheckerReadsTheStreamInRegistrationOrder)
{
    // Two lights and a range of 3.0 both differ from the defaults of four and 8.0, so the dump has
    // to show the values set here.
    std::vector<obsidian::u8> bytes = streamWithLights(2, 3.0f);
    ASSERT_FALSE(bytes.empty());
    const std::string path = ms_test::scratchPath("zircon_env_fixture.geo").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        // Closing flushes the buffered bytes; the script opens the file by its path and has to
        // find all of them there.
        std::fclose(f);
    }
    // The script's standard error is merged into the dump, so that a Python traceback or a failed
    // start is seen by the search for "error" and printed with each failed check that prints the
    // dump.
    const std::string dump = run("python3 " + std::string(MS_SOURCE_DIR) + "/tools/obstream/obsdump.py " + path + " 2>&1");
    std::remove(path.c_str());
    // An empty dump would pass this check; the searches for expected text that follow are what
    // rule it out.
    EXPECT_EQ(dump.find("error"), std::string::npos) << dump;
    EXPECT_NE(dump.find("library zircon 1000\n"), std::string::npos) << dump;
    // One literal spans several lines on purpose: it matches only if the fields follow each other
    // directly in this order. A vector of three floats has size 12, a single float 4.
    EXPECT_NE(dump.find("class 2 zircon::GlobalEnvData flags 1 parent 1\n"
                        "  field _DLightDirection flags 0 size 12\n"
                        "  field _DLightColor flags 0 size 12\n"
                        "  field _DLightIntensity flags 0 size 4\n"),
              std::string::npos)
        << dump;
    // The array is listed with size 0 because its length varies; the length stands with its value
    // instead. For two lights that is 4 + 2 * 8 * 4 = 68 bytes, the number in brackets further
    // down.
    EXPECT_NE(dump.find("  field _PLight flags 0 size 0\n  field _PLightNumber flags 0 size 4\n"), std::string::npos);
    EXPECT_NE(dump.find("  field _LightingIntensityToScatter flags 0 size 4\n"
                        "  field _SunIntensityU flags 0 size 4\n"
                        "  field _ClearRateU flags 0 size 4\n"
                        "  field _GroundColorU flags 0 size 12\n"
                        "  field _FieldScaleU flags 0 size 4\n"
                        "  field _EnableFilterColorAndBrightness flags 0 size 1\n"),
              std::string::npos)
        << dump;
    // Two lights: the count, then eight floats each; the first range is 3.0.
    EXPECT_NE(dump.find("  zircon::GlobalEnvData._PLight [68] 02000000"
                        "000000000000000000000000"
                        "0000803f0000803f0000803f0000803f"
                        "00004040"),
              std::string::npos)
        << dump;
    // 1234.5f is 0x449A5000, which a little-endian stream holds as 00 50 9A 44.
    EXPECT_NE(dump.find("  zircon::GlobalEnvData._FogFar 00509a44"), std::string::npos) << dump;
}

TEST(GlobalEnv, ValidStreamsLoadAsStored)
{
    // Fewer lights than the default four, none at all, and more than four.
    for (int lights : {2, 0, 6}) {
        SCOPED_TRACE(lights);
        zircon::GlobalEnv environment;
        const std::vector<obsidian::u8> bytes = streamWithLights(lights);
        // Capturing starts after the stream has been built, so the check for silence covers the
        // load alone.
        oreUtil::LogCapture log;
        environment.load(bytes.data(), std::uint32_t(bytes.size()));
        EXPECT_TRUE(log.logger.messages.empty());
        ASSERT_NE(environment.getData(), nullptr);
        EXPECT_EQ(environment.getData()->_PLight.getCount(), lights); // not padded back to four
        EXPECT_EQ(environment.getData()->_FogFar, 1234.5f);
    }
}

// Each bad stream is loaded over a good one, so that a record left from before, a missing record
// and a fresh default can all be told apart.
TEST(GlobalEnv, FailuresGiveTheReportAndADefaultRecord)
{
    // A fixed pattern, the same on every run: 11, 48, 85 and so on, wrapping at 256.
    std::vector<obsidian::u8> garbage(96);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = obsidian::u8(i * 37 + 11);
    std::vector<obsidian::u8> otherRoot;
    {
        obsidian::StreamWriter w;
        w.create<other::Thing>();
        otherRoot = w.bytes();
    }
    std::vector<obsidian::u8> tooOld = streamWithLights(2), tooNew = streamWithLights(2);
    // The nearest versions on either side of the library's 1000. The streams are otherwise valid,
    // so only the version can be the cause of the refusal.
    patchLibraryVersion(tooOld, 999);
    patchLibraryVersion(tooNew, 1001);
    struct Case {
        const char* what;
        const std::vector<obsidian::u8>* bytes;
    };
    const std::vector<obsidian::u8> empty;
    const Case cases[] = {{"garbage", &garbage},   {"empty", &empty},         {"another root class", &otherRoot},
                          {"version 999", &tooOld}, {"version 1001", &tooNew}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zircon::GlobalEnv environment;
        const std::vector<obsidian::u8> good = streamWithLights(2);
        // Leaves two lights and a fog distance of 1234.5 behind. After the failed load the record
        // must show four lights and 8000 instead.
        environment.load(good.data(), std::uint32_t(good.size()));
        ASSERT_EQ(environment.getData()->_PLight.getCount(), 2);
        oreUtil::LogCapture log;
        environment.load(c.bytes->data(), std::uint32_t(c.bytes->size()));
        // The report is compared as fixed text, with its line breaks, path and number, so a change
        // to any of these in the message has to be made here too.
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] failed to serialize.\n      >   EXP  : _pGEData != NULL\n      >   "
                                   "FILE : ..\\..\\src\\zircon\\GlobalEnv : 419"));
        ASSERT_NE(environment.getData(), nullptr);
        EXPECT_EQ(environment.getData()->_PLight.getCount(), 4); // a fresh default, not the record before
        EXPECT_EQ(environment.getData()->_FogFar, 8000.0f);
    }
}

// Repeated registration must leave the same handler object in place, which is seen from the
// pointer before and after a further call.
TEST(GlobalEnv, TheLibraryAndItsGeoHandlerRegisterOnce)
{
    zircon::registerLibrary();
    zircon::registerLibrary();
    obsidian::SerializeHandler* handler = obsidian::Serializer::findHandler("geo");
    EXPECT_NE(handler, nullptr);
    zircon::registerLibrary();
    EXPECT_EQ(obsidian::Serializer::findHandler("geo"), handler);
    EXPECT_STREQ(zircon::Libzircon::get()->getName(), "zircon");
    EXPECT_EQ(zircon::Libzircon::get()->getVersion(), 1000u);
    // The same two neighbours of 1000 that the load test patches into its streams, asked here
    // without a stream.
    EXPECT_FALSE(zircon::Libzircon::get()->acceptsVersion(999));
    EXPECT_FALSE(zircon::Libzircon::get()->acceptsVersion(1001));
}
