// MosaicDePico's win meter drawn on the OpenGL device: ANY WIN's and LINE WIN's seven places read off the copied
// frame against the digit pictures of the main set's own sheet, every digit in every place, in every colour the
// meter takes.
#include "framework/tests/ScreenFixture.h"
#include "framework/tests/ScreenRecording.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/tests/SpriteTestShaders.h"
#include "beryl/resource/PixelFormat.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "jasper/command/CopyBuffer.h"
#include "mosaicdepico/ObjectMSC_Background.h"
#include "zircon/cjasper/FrameworkScenes.h"

// The helpers' names stay clear of the other test files built with this one.
namespace msc_meter_test {
namespace {

constexpr std::int32_t kScreenW = 1280, kScreenH = 1024;
constexpr std::int32_t kMeterPlaces = 7;

// An RGB picture, row after row from the top.
struct Picture {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* at(std::int32_t x, std::int32_t y) const
    {
        return &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
    }
};

// The chunk of a model file (the set's .tpo) by name: a table of 1024-byte entries from byte 128, each a name,
// the chunk's size at 520 and its offset at 524.
std::vector<std::uint8_t> modelChunk(const std::vector<std::uint8_t>& file, const std::string& name)
{
    auto u32 = [&](std::size_t at) {
        return std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8 | std::uint32_t(file[at + 2]) << 16 |
               std::uint32_t(file[at + 3]) << 24;
    };
    if (file.size() < 128 || std::memcmp(file.data(), "AZPT", 4) != 0)
        return {};
    for (std::uint32_t i = 0, n = u32(4); i < n; ++i) {
        const std::size_t entry = 128 + 1024 * std::size_t(i);
        if (entry + 528 > file.size())
            return {};
        const char* chunkName = reinterpret_cast<const char*>(&file[entry]);
        if (name != std::string(chunkName, strnlen(chunkName, 512)))
            continue;
        const std::size_t size = u32(entry + 520), offset = u32(entry + 524);
        if (offset + size > file.size())
            return {};
        return {file.begin() + std::ptrdiff_t(offset), file.begin() + std::ptrdiff_t(offset + size)};
    }
    return {};
}

// An uncompressed 32-bit DDS picture: height at byte 12, width at 16, the row pitch at 20, B G R A from byte 128.
Picture decodeDds(const std::vector<std::uint8_t>& dds)
{
    Picture p;
    auto u32 = [&](std::size_t at) {
        return std::int32_t(dds[at]) | std::int32_t(dds[at + 1]) << 8 | std::int32_t(dds[at + 2]) << 16 |
               std::int32_t(dds[at + 3]) << 24;
    };
    if (dds.size() < 128 || std::memcmp(dds.data(), "DDS ", 4) != 0 || u32(88) != 32)
        return p;
    const std::int32_t h = u32(12), w = u32(16), pitch = u32(20);
    if (dds.size() < 128 + std::size_t(pitch) * std::size_t(h))
        return p;
    p.width = w, p.height = h;
    p.rgb.resize(std::size_t(w) * std::size_t(h) * 3);
    for (std::int32_t y = 0; y < h; ++y)
        for (std::int32_t x = 0; x < w; ++x) {
            const std::uint8_t* s = &dds[128 + std::size_t(y) * std::size_t(pitch) + std::size_t(x) * 4];
            std::uint8_t* d = &p.rgb[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 3];
            d[0] = s[2], d[1] = s[1], d[2] = s[0];
        }
    return p;
}

struct Box {
    std::int32_t x = 0, y = 0, w = 0, h = 0;
};

// The ink of a box of a picture: the pixels brighter than halfway between the box's darkest and brightest, so a
// digit reads the same in any colour it is drawn in; a box without contrast holds none.
struct Ink {
    bool any = false;
    std::vector<bool> on;
};

Ink inkOf(const Picture& p, const Box& b)
{
    std::vector<std::int32_t> lum;
    lum.reserve(std::size_t(b.w) * std::size_t(b.h));
    std::int32_t lo = 255, hi = 0;
    for (std::int32_t y = b.y; y < b.y + b.h; ++y)
        for (std::int32_t x = b.x; x < b.x + b.w; ++x) {
            const std::uint8_t* c = p.at(x, y);
            const std::int32_t l = (c[0] * 299 + c[1] * 587 + c[2] * 114) / 1000;
            lum.push_back(l);
            lo = std::min(lo, l), hi = std::max(hi, l);
        }
    Ink ink;
    ink.any = hi - lo >= 64;
    ink.on.resize(lum.size());
    for (std::size_t i = 0; i < lum.size(); ++i)
        ink.on[i] = ink.any && lum[i] * 2 > lo + hi;
    return ink;
}

// The digits' pictures as the sheet holds them: the crops labelled with one digit, of the size a place draws.
struct DigitTemplates {
    std::array<Ink, 10> ink;
    std::int32_t w = 0, h = 0;
    int found = 0;
};

// The digit a place shows: the template its ink differs least from, when that is under 2% of the place's
// pixels and no other template comes as close; a place showing none of the digits (a blank place, a wrong
// picture) reads as a space.
char readPlace(const Picture& frame, const Box& place, const DigitTemplates& digits)
{
    const Ink ink = inkOf(frame, place);
    if (!ink.any)
        return ' ';
    int best = -1;
    std::size_t bestMiss = ink.on.size() + 1, secondMiss = ink.on.size() + 1;
    for (int d = 0; d < 10; ++d) {
        std::size_t miss = 0;
        for (std::size_t i = 0; i < ink.on.size(); ++i)
            miss += ink.on[i] != digits.ink[std::size_t(d)].on[i] ? 1 : 0;
        if (miss < bestMiss) {
            secondMiss = bestMiss;
            bestMiss = miss;
            best = d;
        } else if (miss < secondMiss) {
            secondMiss = miss;
        }
    }
    const bool clear = bestMiss * 50 <= ink.on.size() && secondMiss >= 2 * bestMiss + 20;
    return clear ? char('0' + best) : ' ';
}

const micaset::SceneText* sceneNamed(const micaset::SetText& set, const std::string& name)
{
    for (const auto& s : set.scenes)
        if (s.name == name)
            return &s;
    return nullptr;
}

const micaset::CastText* castOf(const micaset::SceneText& scene, std::int32_t id)
{
    for (const auto& c : scene.families.at(0).casts)
        if (c.id == id)
            return &c;
    return nullptr;
}

class MosaicDePicoMeterDigitsGLTest : public screen_test::ScreenTest {
protected:
    MosaicDePicoMeterDigitsGLTest() : ScreenTest(d3d9::Backend::GL) {}
    void SetUp() override
    {
        ScreenTest::SetUp();
        if (IsSkipped())
            return;
        shaders = std::make_unique<glb_test::SpriteTestShaders>();
        glb::setSpriteShaders(shaders->shaders);
        targets = std::make_unique<glb::RenderTargetManager>(0);
        ASSERT_TRUE(targets->initialize({142, 1}));
        ASSERT_TRUE(targets->createTarget(0, 0, 2, kScreenW, kScreenH, 0, false, 0));
        glb::setRenderTargetManager(0, targets.get());
        // The sets are served by file name and free_spin has a Num_02 of its own: main's is added last.
        for (const char* name : {"free_spin", "main"}) {
            const std::string text = setText(name);
            ASSERT_FALSE(text.empty()) << name;
            ASSERT_TRUE(files.addSet(text)) << name;
        }
        std::string why;
        ASSERT_TRUE(micaset::parseSet(setText("main"), mainSet, why)) << why;
    }
    void TearDown() override
    {
        if (targets) {
            glb::setRenderTargetManager(0, nullptr);
            targets->release();
            targets.reset();
        }
        if (shaders) {
            glb::setSpriteShaders({});
            shaders.reset();
        }
        ScreenTest::TearDown();
    }
    static std::string setText(const std::string& name)
    {
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/mosaicdepico/data/" + name + ".mset");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The digit pictures cut from the sheet the main set's model file carries.
    DigitTemplates digitTemplates(std::int32_t w, std::int32_t h) const
    {
        DigitTemplates t;
        t.w = w, t.h = h;
        const auto it = files.extra.find("main.tpo");
        if (it == files.extra.end())
            return t;
        const micaset::SheetText& sheet = mainSet.sheets.at(0);
        const Picture picture = decodeDds(modelChunk(it->second, sheet.fileName));
        if (picture.width != sheet.width || picture.height != sheet.height)
            return t;
        for (const auto& c : sheet.crops)
            if (c.label.size() == 1 && c.label[0] >= '0' && c.label[0] <= '9' && c.w == w && c.h == h) {
                t.ink[std::size_t(c.label[0] - '0')] = inkOf(picture, {c.x, c.y, c.w, c.h});
                ++t.found;
            }
        return t;
    }

    // The screen boxes of ANY WIN's (0) and LINE WIN's (1) places, highest first, where the set places them
    // at rest: the number scene's casts, less their pivots, on the meter's casts 13 and 14, children of its
    // cast 0.
    std::array<std::array<Box, kMeterPlaces>, 2> meterPlaces() const
    {
        std::array<std::array<Box, kMeterPlaces>, 2> out{};
        const micaset::SceneText* meter = sceneNamed(mainSet, "WIN_Meter");
        const micaset::SceneText* number = sceneNamed(mainSet, "Num_02");
        if (meter == nullptr || number == nullptr)
            return out;
        const micaset::CastText* root = castOf(*meter, 0);
        for (std::int32_t k = 0; k < 2; ++k) {
            const micaset::CastText* at = castOf(*meter, 13 + k);
            for (std::int32_t place = 0; place < kMeterPlaces; ++place) {
                const micaset::CastText* c = castOf(*number, place);
                const micaset::FaceText& face = number->families.at(0).faces.at(std::size_t(c->matrixIndex));
                out[std::size_t(k)][std::size_t(kMeterPlaces - 1 - place)] = {
                    std::int32_t(root->x + at->x + c->x - c->pivotX), std::int32_t(root->y + at->y + c->y - c->pivotY),
                    face.width, face.height};
            }
        }
        return out;
    }

    // Updates and draws the object until `shown` holds after an update (at most 60 frames) and copies that frame.
    Picture draw(app::GameObject& object, const std::function<bool()>& shown)
    {
        glb::SceneHandle scene(64, 256, 16, 16);
        scene.configureClear(true, true, true, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
        scene.setRenderTarget(0);
        scene.registerScene(10);
        jasper::CopyBuffer buffer;
        buffer.setup(kScreenW, kScreenH, beryl::kPF_A8R8G8B8);
        for (int i = 0; i < 60; ++i) {
            object.update();
            object.draw(&scene);
            const bool last = shown();
            if (last)
                scene.getScene()->requestCopyToBuffer(&buffer);
            frame();
            loader.update();
            if (last)
                break;
        }
        Picture p;
        if (!buffer.isDone())
            return p;
        p.width = kScreenW, p.height = kScreenH;
        p.rgb.resize(std::size_t(kScreenW) * kScreenH * 3);
        for (std::int32_t y = 0; y < kScreenH; ++y)
            for (std::int32_t x = 0; x < kScreenW; ++x) {
                const std::uint8_t* s = buffer.getResult() + std::size_t(y) * buffer.getPitch() + std::size_t(x) * 4;
                std::uint8_t* d = &p.rgb[(std::size_t(y) * kScreenW + std::size_t(x)) * 3];
                d[0] = s[2], d[1] = s[1], d[2] = s[0];
            }
        return p;
    }

    // A frame kept under the build tree, to look at when a reading fails.
    static std::string keep(const Picture& p, const std::string& name)
    {
        const auto dir = std::filesystem::path(MS_BINARY_DIR) / "test-output" / "mosaicdepico";
        std::filesystem::create_directories(dir);
        const auto path = dir / (name + ".ppm");
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << p.width << " " << p.height << "\n255\n";
        out.write(reinterpret_cast<const char*>(p.rgb.data()), std::streamsize(p.rgb.size()));
        return path.string();
    }

    screen_test::RecordingServices services;
    std::unique_ptr<glb_test::SpriteTestShaders> shaders;
    std::unique_ptr<glb::RenderTargetManager> targets;
    micaset::SetText mainSet;
};

// The figures the two amounts are shown at: together they put every digit in every place of a seven-place
// amount (a leading 0 is never drawn), runs of one digit beside runs of different ones; LINE WIN takes them in
// the other order, so every row shows two different figures.
constexpr std::uint32_t kFigures[] = {0,       1111111, 2222222, 3333333, 4444444, 5555555, 6666666, 7777777,
                                      8888888, 9999999, 1000000, 1234567, 8901234, 16};

// The meter's looks, each in its colour: at rest, and each win state's blink at its strongest tint (frame 10 of
// its loop): a win counted up or an ANY group shown, the line wins shown, and the set's third win state.
struct MeterLook {
    const char* name;
    void (app::ObjectMSC_Background::*show)();
    std::uint32_t track;
    float frame;
};
constexpr MeterLook kLooks[] = {{"white at rest", &app::ObjectMSC_Background::resetBackground, 1, 0.0f},
                                {"pale yellow for a win", &app::ObjectMSC_Background::showMeterWin3, 3, 10.0f},
                                {"orange for the line wins", &app::ObjectMSC_Background::showMeterWin4, 4, 10.0f},
                                {"red in the third win state", &app::ObjectMSC_Background::showMeterWin5, 5, 10.0f}};

// A figure as its seven places show it, highest first: blank places left of its highest digit.
std::string placesOf(std::uint32_t v)
{
    char text[16];
    std::snprintf(text, sizeof text, "%*u", int(kMeterPlaces), v);
    return text;
}

TEST_F(MosaicDePicoMeterDigitsGLTest, EveryDigitReadsInEveryPlaceOfBothAmountsInEveryLookOfTheMeter)
{
    // The table holds every digit in every place it can stand in.
    std::set<std::pair<int, char>> held;
    for (std::uint32_t v : kFigures) {
        const std::string places = placesOf(v);
        for (int k = 0; k < kMeterPlaces; ++k)
            if (places[std::size_t(k)] != ' ')
                held.insert({k, places[std::size_t(k)]});
    }
    EXPECT_EQ(held.size(), std::size_t(10 * kMeterPlaces - 1)) << "every digit in every place but a leading 0";

    const auto places = meterPlaces();
    ASSERT_GT(places[0][0].w, 0) << "the meter's places in the main set";
    const DigitTemplates digits = digitTemplates(places[0][0].w, places[0][0].h);
    ASSERT_EQ(digits.found, 10) << "one picture of each digit the size of a place on the main sheet";

    app::ObjectMSC_Background back;
    ASSERT_TRUE(back.load());
    ASSERT_TRUE(loadUntil([&] { return back.isReady(); }));
    back.onStart();
    // A pixel of the meter's own panel, clear of its captions and amounts: its tint tells the looks apart.
    const micaset::CastText* panel = castOf(*sceneNamed(mainSet, "WIN_Meter"), 0);
    const std::int32_t panelX = std::int32_t(panel->x) + 16, panelY = places[1][0].y + places[1][0].h + 12;
    std::set<std::array<std::uint8_t, 3>> tints;
    constexpr std::size_t n = sizeof kFigures / sizeof kFigures[0];
    for (const MeterLook& look : kLooks)
        for (std::size_t row = 0; row < n; ++row) {
            const std::uint32_t want[2] = {kFigures[row], kFigures[n - 1 - row]};
            (back.*look.show)();
            back.setMeterValue0(want[0]);
            back.setMeterValue1(want[1]);
            const Picture shot = draw(back, [&] {
                return back.meter()->currentTrack() == look.track && back.meter()->currentTrackFrame() >= look.frame;
            });
            ASSERT_EQ(shot.width, kScreenW) << look.name << ": no frame copied";
            const std::uint8_t* tint = shot.at(panelX, panelY);
            tints.insert({tint[0], tint[1], tint[2]});
            for (int k = 0; k < 2; ++k) {
                std::string read;
                for (const Box& b : places[std::size_t(k)])
                    read += readPlace(shot, b, digits);
                if (read != placesOf(want[k]))
                    ADD_FAILURE() << (k == 0 ? "ANY WIN" : "LINE WIN") << " at " << want[k] << " reads \"" << read
                                  << "\" with the meter " << look.name << " ("
                                  << keep(shot, "meter_" + std::to_string(want[k]) + "_" + std::to_string(look.track))
                                  << ")";
            }
        }
    EXPECT_EQ(tints.size(), sizeof kLooks / sizeof kLooks[0]) << "each look of the meter in a tint of its own";
}

} // namespace
} // namespace msc_meter_test
