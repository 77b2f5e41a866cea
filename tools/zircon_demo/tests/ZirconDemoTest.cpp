// The demo headless: frames counted, a frame saved on the GL backend and read back by an independent DDS reader,
// a window close ending the loop, and the frame-period statistics.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "DemoApp.h"
#include "basalt/LogCapture.h"
#include "FramePeriods.h"
#include "d3d9/Backend.h"
#include "objects/ObjectSystem.h"
#include "testing/Scratch.h"
#include "win32/Window.h"

namespace {

// Keeps the engine started for the whole run, as the program does.
class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { obsidian::initialize(0); }
    void TearDown() override { obsidian::terminate(); }
};
const ::testing::Environment* const g_engine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

std::string run(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Red, green and blue of each point, read from the file by a reader written from the DDS layout alone.
std::vector<std::vector<int>> readPixels(const std::string& path, const std::vector<std::pair<int, int>>& points)
{
    std::string script =
        "import struct,sys\n"
        "d=open(sys.argv[1],'rb').read()\n"
        "assert d[:4]==b'DDS ' and struct.unpack('<I',d[4:8])[0]==124\n"
        "h,w=struct.unpack('<II',d[12:20])\n"
        "bits,rm,gm,bm=struct.unpack('<IIII',d[88:104])\n"
        "assert bits==32 and (rm,gm,bm)==(0xff0000,0xff00,0xff)\n"
        "for a in sys.argv[2:]:\n"
        "  x,y=map(int,a.split(','))\n"
        "  b,g,r=d[128+(y*w+x)*4:128+(y*w+x)*4+3]\n"
        "  print(r,g,b)\n";
    std::string command = "python3 -c \"" + script + "\" '" + path + "'";
    for (auto [x, y] : points)
        command += " " + std::to_string(x) + "," + std::to_string(y);
    std::istringstream in(run(command + " 2>&1"));
    std::vector<std::vector<int>> out;
    int r, g, b;
    while (in >> r >> g >> b)
        out.push_back({r, g, b});
    return out;
}

} // namespace

TEST(ZirconDemo, HeadlessOnGlCountsFramesAndSavesALitFrame)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::GL);
    const std::filesystem::path dir = ms_test::scratchFolder() / "zircon_demo_test";
    std::filesystem::create_directories(dir);
    const std::string base = (dir / "frame").string();
    std::filesystem::remove(base + ".dds");

    zircon_demo::DemoOptions options;
    options.frames = 6;
    options.saveFrame = 4;
    options.savePath = base;
    options.turnPerFrame = 0.1f; // 0.3 radians in frame 4
    options.adjustFps = false;
    zircon_demo::DemoApp app(options);
    oreUtil::LogCapture log;
    if (!app.start())
        GTEST_SKIP() << "no OpenGL 3.3 context here: " << app.getStartMessage();
    app.run();
    for (const std::string& m : log.logger.messages)
        EXPECT_NE(m.rfind("0 ", 0), 0u) << m; // no error reports on the way
    EXPECT_TRUE(app.isBuilt());
    EXPECT_EQ(app.getFrames(), 6u);
    EXPECT_EQ(app.getPeriods().getCount(), 5u);
    EXPECT_TRUE(app.hasDrawn());
    ASSERT_TRUE(std::filesystem::exists(base + ".dds"));

    // Background in the corners; the front face lit red by the directional and the point light; the top face
    // blue under the sky; the left face turned away from both lights nearly black.
    const std::vector<std::vector<int>> px = readPixels(base + ".dds", {{5, 5}, {600, 340}, {320, 200}, {330, 110},
                                                                        {250, 200}});
    ASSERT_EQ(px.size(), 5u);
    for (int i : {0, 1})
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(px[i][c], (std::vector<int>{0x20, 0x30, 0x40})[c], 2) << "background " << i;
    EXPECT_GT(px[2][0], 200);
    EXPECT_GT(px[2][0], 2 * px[2][1]);
    EXPECT_GT(px[2][0], 2 * px[2][2]);
    EXPECT_GT(px[3][2], 2 * px[3][0]);
    EXPECT_GT(px[3][2], 120);
    EXPECT_LT(px[4][0] + px[4][1] + px[4][2], 80);
    std::filesystem::remove_all(dir);
}

TEST(ZirconDemo, AWindowCloseEndsTheLoopAfterTheFrameInProgress)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::Null);
    zircon_demo::DemoOptions options;
    options.width = 64;
    options.height = 48;
    options.adjustFps = false;
    zircon_demo::DemoApp app(options); // no frame limit: only the close ends it
    ASSERT_TRUE(app.start());
    PostMessageA(app.getWindowHandle(), WM_CLOSE, 0, 0);
    app.run();
    EXPECT_EQ(app.getFrames(), 1u);
}

TEST(FramePeriods, NearestRankPercentiles)
{
    zircon_demo::FramePeriods periods;
    EXPECT_EQ(periods.median(), 0u);
    for (std::uint32_t v : {5u, 1u, 4u, 2u, 3u})
        periods.add(v);
    EXPECT_EQ(periods.median(), 3u);
    EXPECT_EQ(periods.percentile99(), 5u);
    EXPECT_EQ(periods.percentile(0), 1u);
    zircon_demo::FramePeriods many;
    for (std::uint32_t i = 1; i <= 600; ++i)
        many.add(i == 600 ? 100000u : 16666u + i % 3);
    EXPECT_EQ(many.percentile99(), 16668u); // one slow frame in 600 stays below the 99th percentile
    EXPECT_EQ(many.median(), 16667u);
}
