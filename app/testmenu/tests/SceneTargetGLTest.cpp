// The pages drawn on the OpenGL device through the scene target, with known meters in the backup: ink on the rows the layout uses, black elsewhere.
#include "PageFixture.h"

#include "GameLib/FontRegistry.h"
#include "GameLib/FontStringParser.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/tests/HandleTestSupport.h"
#include "GameLib/tests/SpriteTestShaders.h"
#include "beryl/resource/PixelFormat.h"
#include "jasper/command/CopyBuffer.h"
#include "testing/Require.h"
#include "GameLib/MicaPlayer.h"
#include "testmenu/OPM_MenuDisplayTest.h"
#include "testmenu/OPM_SceneTarget.h"
#include "zircon/cjasper/FrameworkScenes.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>

namespace {

// The grid is 1024 / 18 = 56 rows, 0 to 55, covering y 0 to 1007. The 16 lines left over, y 1008
// to 1023, belong to no row and are checked apart.
constexpr int kWidth = 1280, kHeight = 1024, kRow = 18;
const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Records what the pages draw and passes it on to the scene target.
class TeeTarget : public app::OPM_DrawTarget {
public:
    // Holds only a reference, so the wrapped target has to outlive this object. The tests declare
    // the scene target first and the tee after it for that reason.
    explicit TeeTarget(app::OPM_DrawTarget& next) : next_(next) {}
    void drawText(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& text) override
    {
        // The recording and the scene target get the same arguments, so positions read from the
        // recording can be compared with pixels of the rendered picture.
        recording.drawText(x, y, color, text);
        next_.drawText(x, y, color, text);
    }
    void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) override
    {
        recording.drawLine(x1, y1, x2, y2, color);
        next_.drawLine(x1, y1, x2, y2, color);
    }
    void drawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color) override
    {
        recording.drawRect(x1, y1, x2, y2, color);
        next_.drawRect(x1, y1, x2, y2, color);
    }
    // Grows with every draw call until someone clears it. capture() clears it before each frame,
    // so afterwards it describes the last frame alone.
    app::OPM_DrawTargetRecording recording;

private:
    app::OPM_DrawTarget& next_;
};

// Runs the pages on the GL backend with a real font. SetUp hands this object's shaders, font
// registry, parser and target manager to the library's global setters, capture() renders a host
// into a buffer, and expectRows() compares that buffer with the tee's recording. TearDown takes
// the globals back before the members are destroyed.
class SceneTargetGLTest : public glb_test::RendererTest {
protected:
    SceneTargetGLTest() : RendererTest(d3d9::Backend::GL) {}
    void SetUp() override
    {
        RendererTest::SetUp();
        // A skip in the base SetUp only returns from the base function, so it has to be asked for
        // here. Without this the code below would go on without a usable device.
        if (IsSkipped())
            return;
        if (!std::filesystem::exists(kFont))
            MS_SKIP_UNLESS_REQUIRED("Debian fonts missing");
        shaders = std::make_unique<glb_test::SpriteTestShaders>();
        glb::setSpriteShaders(shaders->shaders);
        ASSERT_TRUE(registry.init({5, 1, 1024}));
        // The font goes into the slot the scene target draws with. The text on the pages depends
        // on this match, and the entry is added before the commit.
        registry.addFitFont(app::OPM_SceneTarget::kFontSlot, "latin", kFont, nullptr);
        registry.commit();
        glb::setFontRegistry(&registry);
        glb::setFontStringParser(&parser);
        targets = std::make_unique<glb::RenderTargetManager>(0);
        ASSERT_TRUE(targets->initialize({142, 1}));
        // The target has the size of the copy buffer and of the page grid, so one page pixel is
        // one buffer pixel and no scaling enters the checks.
        ASSERT_TRUE(targets->createTarget(0, 0, 2, kWidth, kHeight, 0, false, 0));
        glb::setRenderTargetManager(0, targets.get());
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp skipped or failed an assertion, so members
        // that SetUp may not have reached are tested for null first.
        if (targets) {
            // The global pointer is cleared before the manager is released, so the library never
            // holds a pointer to a manager that is already gone.
            glb::setRenderTargetManager(0, nullptr);
            targets->release();
            targets.reset();
        }
        glb::setFontStringParser(nullptr);
        glb::setFontRegistry(nullptr);
        if (shaders) {
            glb::setSpriteShaders({});
            shaders.reset();
        }
        RendererTest::TearDown();
    }

    // Renders the host's page for a few frames and copies the last; the picture is kept under the build tree.
    void capture(app::OPM_Host& host, TeeTarget& tee, app::OPM_SceneTarget& target, const std::string& name)
    {
        glb::SceneHandle scene(app::OPM_SceneTarget::kSceneRoom, app::OPM_SceneTarget::kSceneRoom, 16, 16);
        // No channel of the clear colour exceeds 0x40, the limit ink() uses, so an area showing
        // only this colour does not count as text.
        scene.configureClear(true, true, true, ore::Color32(0x20, 0x30, 0x40, 0xFF), 1.0f, 0);
        scene.setRenderTarget(0);
        scene.registerScene(10);
        // A new buffer for each capture, so isDone() below speaks of this copy and not of an
        // earlier one. It replaces the previous picture, which pixel() can no longer read.
        buffer = std::make_unique<jasper::CopyBuffer>();
        buffer->setup(kWidth, kHeight, beryl::kPF_A8R8G8B8);
        for (int i = 0; i < 3; ++i)
            host.tick(0); // the page opens on the ticks after the button
        for (int i = 0; i < 4; ++i) {
            // Cleared every round, so that four rounds do not leave four copies of each text.
            // Tests that count texts rely on this.
            tee.recording.clear();
            host.render({});
            target.draw(&scene);
            registry.update();
            // The copy is requested before frame() of the last round, so the buffer and the
            // recording both describe that same round.
            if (i == 3)
                scene.getScene()->requestCopyToBuffer(buffer.get());
            frame();
        }
        // A failed ASSERT leaves only this function, not the test that called it. A caller that
        // goes on to read pixels can stop on HasFatalFailure().
        ASSERT_TRUE(buffer->isDone());
        EXPECT_EQ(target.dropped(), 0u);
        const auto dir = std::filesystem::path(MS_BINARY_DIR) / "test-output" / "testmenu";
        std::filesystem::create_directories(dir);
        // Binary mode matters: P6 data is raw bytes, and a newline translation would shift the
        // picture.
        std::ofstream out(dir / (name + ".ppm"), std::ios::binary);
        out << "P6\n" << kWidth << " " << kHeight << "\n255\n";
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // A8R8G8B8 lies in memory as blue, green, red, alpha, while PPM wants red, green,
                // blue, hence the order 2, 1, 0.
                const std::uint8_t* p = pixel(x, y);
                out << char(p[2]) << char(p[1]) << char(p[0]);
            }
    }
    const std::uint8_t* pixel(int x, int y) const
    {
        // Rows are stepped by the buffer's pitch, which may be larger than kWidth * 4. There is no
        // range check, so x and y must lie inside the page, and a capture must have been made.
        return buffer->getResult() + y * int(buffer->getPitch()) + x * 4;
    }
    bool ink(int x, int y) const
    {
        const std::uint8_t* p = pixel(x, y);
        // One bright channel is enough, so pure red or pure blue text counts as ink as well. Alpha
        // is not looked at.
        return p[0] > 0x40 || p[1] > 0x40 || p[2] > 0x40;
    }
    // Every text row the page drew in a visible colour has ink from its first
    // character on; every other row, and the room left of each row's first
    // text, stays the black page.
    void expectRows(const TeeTarget& tee, const char* page)
    {
        std::map<int, int> firstX; // row -> the leftmost visible character's pixel
        for (const auto& t : tee.recording.texts) {
            const auto lead = t.text.find_first_not_of(L' ');
            if (lead == std::wstring::npos || (t.color & 0x00FFFFFFu) == 0)
                continue; // blank, or drawn black (hidden)
            // Leading spaces leave no ink, so the expected start moves right by 10 pixels for
            // each. A text at x 100 with three leading spaces is expected to start at 130.
            const int x = t.x + 10 * int(lead);
            // Several texts can share a row. The first one sets the entry and later ones can only
            // move it left, so the order of drawing does not matter.
            auto [it, added] = firstX.try_emplace(t.y / kRow, x);
            if (!added)
                it->second = std::min(it->second, x);
        }
        // With no visible text at all, every row would be expected black and an empty page would
        // pass.
        ASSERT_FALSE(firstX.empty()) << page;
        for (int r = 0; r < kHeight / kRow; ++r) {
            // The left edge starts at kWidth, one past the last pixel, so any ink found lowers it.
            int count = 0, left = kWidth;
            for (int y = r * kRow; y < (r + 1) * kRow; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (ink(x, y)) {
                        ++count;
                        left = std::min(left, x);
                    }
            const auto it = firstX.find(r);
            if (it == firstX.end()) {
                EXPECT_EQ(count, 0) << page << ": ink on row " << r << " from x " << left;
            } else {
                // Asking for more than 10 pixels keeps a few stray ones from passing as text.
                EXPECT_GT(count, 10) << page << ": no text on row " << r;
                // The first glyph need not begin exactly at its cell. For an expected start of
                // 130, a left edge from 128 to 142 is accepted.
                EXPECT_GE(left, it->second - 2) << page << ": ink left of the text on row " << r;
                EXPECT_LE(left, it->second + 12) << page << ": row " << r << " starts late";
            }
        }
        // Below the last row of the grid the page is black.
        for (int y = (kHeight / kRow) * kRow; y < kHeight; ++y)
            for (int x = 0; x < kWidth; x += 4)
                ASSERT_FALSE(ink(x, y)) << page << ": ink at " << x << ", " << y;
    }

    // The library is given the addresses of the registry and the parser, so both must stay in
    // place until TearDown has reset the globals.
    glb::FontRegistry registry;
    glb::FontStringParser parser;
    std::unique_ptr<glb_test::SpriteTestShaders> shaders;
    std::unique_ptr<glb::RenderTargetManager> targets;
    std::unique_ptr<jasper::CopyBuffer> buffer;
};

// Buttons as the system-menu mode delivers them.
void press(app::OPM_Host& host, std::uint32_t bits, int times = 1)
{
    // The tick with 0 releases the button, so that the next round is a new press and not the same
    // one still held.
    for (int i = 0; i < times; ++i) {
        host.tick(bits);
        host.tick(0);
    }
}

TEST_F(SceneTargetGLTest, TopMenuGrossMeterAndMaintenanceDataOnScreen)
{
    using Fx = HostFixture;
    TestCabinet cab("scene");
    TestCabinet::put64(cab.meter(0) + 16, 1234567); // TOTAL BET, hundredths
    TestCabinet::put64(cab.meter(0) + 24, 1111100); // TOTAL WIN
    app::BackupSysMeter& sys = *cab.backup()->sysMeter();
    sys.set32(0, 7); // power-on times
    // The parts add up to 93784 seconds before the cabinet's fixed present, which the page must
    // show as 1D 02H 03M 04S. Taking it from kNow keeps the result independent of the real clock.
    sys.set64(76, std::uint64_t(TestCabinet::kNow - (86400 + 2 * 3600 + 3 * 60 + 4)));

    app::OPM_SceneTarget target;
    TeeTarget tee(target);
    {
        // This host lives in its own block and is gone before the next one is built, so the second
        // walk starts again at the top menu while the tee and target are reused.
        app::OPM_Host host(cab, &tee, nullptr);
        host.tick(0);
        capture(host, tee, target, "top_menu");
        expectRows(tee, "top menu");
        // row() is asked by pixel height, so row 13 is 18 * 13 = 234. at(0) throws if nothing was
        // drawn there.
        EXPECT_EQ(tee.recording.row(18 * 13).at(0).text, L"GROSS METER");

        press(host, Fx::kNext, 2); // GROSS METER
        press(host, Fx::kDecide);
        press(host, Fx::kNext); // GROSS INCOME DATA
        press(host, Fx::kDecide);
        capture(host, tee, target, "gross_meter");
        expectRows(tee, "gross meter");
        bool figures = false;
        // The whole string is compared, padding included. The last figure is win over bet in
        // percent: 1111100 / 1234567 is 89.9991..., cut to 89.99, where rounding would give 90.00.
        for (const auto& t : tee.recording.row(18 * 13))
            figures |= t.text == L"     12345.67      11111.00         89.99";
        EXPECT_TRUE(figures) << "the backup's meters on row 13";
    }
    app::OPM_Host host(cab, &tee, nullptr);
    host.tick(0);
    press(host, Fx::kNext, 3); // MAINTENANCE DATA
    press(host, Fx::kDecide);
    press(host, Fx::kNext); // SECURITY DATA
    press(host, Fx::kDecide);
    capture(host, tee, target, "maintenance_data");
    expectRows(tee, "maintenance data");
    bool powerOn = false, elapsed = false;
    for (const auto& t : tee.recording.row(18 * 12))
        powerOn |= t.text == L"                7";
    for (const auto& t : tee.recording.row(18 * 25))
        elapsed |= t.text == L"   1D 02H 03M 04S";
    EXPECT_TRUE(powerOn);
    EXPECT_TRUE(elapsed);
}

// The display test's patterns drawn on the GL device and kept as pictures; the pixels are the patterns'.
TEST_F(SceneTargetGLTest, DisplayTestPatternsAsPictures)
{
    using Fx = HostFixture;
    using Sub = app::OPM_MenuDisplayTestSub;
    TestCabinet cab("display-gl");
    app::OPM_SceneTarget target;
    TeeTarget tee(target);
    // Reads whichever buffer is current when it is called, so after each capture it sees the new
    // picture.
    auto rgb = [&](int x, int y) {
        const std::uint8_t* p = pixel(x, y);
        return std::array<int, 3>{p[2], p[1], p[0]};
    };
    // Allows a difference of 2 in each channel, which leaves room for rounding on the device.
    auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
        for (int i = 0; i < 3; ++i)
            if (std::abs(got[i] - want[i]) > 2)
                return false;
        return true;
    };
    const struct {
        std::uint32_t pattern;
        const char* name;
    } patterns[] = {{Sub::ColorBar, "color_bar"}, {Sub::CrossHatch, "cross_hatch"}, {Sub::White, "white"},
                    {Sub::Black, "black"},        {Sub::Red, "red"},                {Sub::Green, "green"},
                    {Sub::Blue, "blue"},          {Sub::GrayBar, "gray_bar"}};
    for (const auto& p : patterns) {
        SCOPED_TRACE(p.name);
        app::OPM_Host host(cab, &tee, nullptr);
        host.tick(0);
        press(host, Fx::kNext, 5); // TEST
        press(host, Fx::kDecide);
        press(host, Fx::kNext, 4); // DISPLAY TEST
        press(host, Fx::kDecide);
        // One step more than the pattern's number: White, entry 2 of the solid table below, takes
        // three.
        press(host, Fx::kNext, int(p.pattern) + 1);
        press(host, Fx::kDecide);
        capture(host, tee, target, std::string("display_") + p.name);
        // If the copy did not finish there is nothing valid to sample, so the test stops before
        // reading pixels.
        ASSERT_FALSE(HasFatalFailure());
        // Indexed by the pattern's number. The two empty entries hold the places of patterns with
        // cases of their own.
        const std::array<int, 3> solid[] = {{}, {}, {255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
        switch (p.pattern) {
        case Sub::ColorBar:
            // The sample points fit columns 20 pixels wide from x 320: (950 - 320) / 20 = 31.5,
            // the middle of column 31. The levels fit 255 * column / 32 cut to a whole number, so
            // 31 gives 247 and 16 gives 127.
            EXPECT_TRUE(near(rgb(950, 255), {247, 0, 0}));   // column 31 of the red band
            EXPECT_TRUE(near(rgb(950, 425), {0, 247, 0}));   // green
            EXPECT_TRUE(near(rgb(950, 595), {0, 0, 247}));   // blue
            EXPECT_TRUE(near(rgb(650, 765), {127, 127, 127})); // column 16 of the grey band
            EXPECT_TRUE(near(rgb(330, 255), {0, 0, 0}));     // column 0: level 0
            EXPECT_TRUE(near(rgb(640, 950), {0, 0, 0}));     // below the bands
            break;
        case Sub::CrossHatch: {
            EXPECT_TRUE(near(rgb(32, 32), {0, 0, 0}));
            EXPECT_TRUE(near(rgb(640, 512), {0, 0, 0}));
            bool row = false, column = false;
            // The line is looked for at 64, 65 and 66, so a one-pixel shift in how the device
            // places lines does not fail the test. Row and column are searched separately.
            for (int d = -1; d <= 1; ++d) {
                row |= near(rgb(300, 65 + d), {255, 255, 255});
                column |= near(rgb(65 + d, 300), {255, 255, 255});
            }
            EXPECT_TRUE(row);
            EXPECT_TRUE(column);
            break;
        }
        case Sub::GrayBar: {
            // The steps are 255 * (7 - k) / 7 cut to whole numbers, so k = 1 gives 218. Each band
            // is 128 lines high and sampled near its middle, from y 65 to y 961.
            const int levels[] = {255, 218, 182, 145, 109, 72, 36, 0};
            for (int k = 0; k < 8; ++k)
                EXPECT_TRUE(near(rgb(640, 1 + 128 * k + 64), {levels[k], levels[k], levels[k]})) << k;
            break;
        }
        default:
            // Two opposite corners and the centre, so a fill that stops short of an edge is
            // noticed.
            for (const auto& [x, y] : {std::pair{2, 2}, std::pair{640, 512}, std::pair{1277, 1021}})
                EXPECT_TRUE(near(rgb(x, y), solid[p.pattern])) << x << ", " << y;
            break;
        }
    }
}

TEST_F(SceneTargetGLTest, NetworkTestAndGameSettingOnScreen)
{
    using Fx = HostFixture;
    TestCabinet cab("scene-pages");
    app::OPM_SceneTarget target;
    TeeTarget tee(target);
    {
        app::OPM_Host host(cab, &tee, nullptr);
        host.tick(0);
        press(host, Fx::kNext, 5); // TEST
        press(host, Fx::kDecide);
        press(host, Fx::kNext, 7); // NETWORK TEST
        press(host, Fx::kDecide);
        capture(host, tee, target, "network_test");
        expectRows(tee, "network test");
        int notAvailable = 0;
        // Counts texts that contain N/A, not occurrences, within the last frame only.
        for (const auto& t : tee.recording.texts)
            notAvailable += t.text.find(L"N/A") != std::wstring::npos;
        EXPECT_EQ(notAvailable, 4);
    }
    app::OPM_Host host(cab, &tee, nullptr);
    host.tick(0);
    press(host, Fx::kNext, 4); // SETUP
    press(host, Fx::kDecide);
    press(host, Fx::kNext, 2); // GAME SETTING
    press(host, Fx::kDecide);
    capture(host, tee, target, "game_setting");
    expectRows(tee, "game setting");
    bool ratio = false;
    // A doubled percent sign would still contain 90.0%, so it is ruled out in the same text.
    for (const auto& t : tee.recording.texts)
        ratio |= t.text.find(L"90.0%") != std::wstring::npos && t.text.find(L"%%") == std::wstring::npos;
    EXPECT_TRUE(ratio) << "the payout ratio with one percent sign";
}

TEST(SceneTargetText, ShiftJisWithThePlainDollarSign)
{
    EXPECT_EQ(app::OPM_SceneTarget::gameText(L"P/O%"), "P/O%");
    // The dollar sign is doubled so that text which looks like a colour command is drawn as it
    // stands. The percent sign above needs no such treatment.
    EXPECT_EQ(app::OPM_SceneTarget::gameText(L"$C[FF0000FF]"), "$$C[FF0000FF]");
    // One wide character becomes the two Shift-JIS bytes 82 A0.
    EXPECT_EQ(app::OPM_SceneTarget::gameText(L"\u3042"), "\x82\xa0"); // hiragana a
}

} // namespace
