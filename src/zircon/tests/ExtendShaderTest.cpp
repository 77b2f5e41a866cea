// Extension shaders: the semi-HDR prelude byte for byte, the file read line by line, the registry's reports.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "basalt/LogCapture.h"
#include "d3d9/Backend.h"
#include "jasper/resource/Shader.h"
#include "zircon/Manager.h"
#include "zircon/extend/ExtendShaderManager.h"
#include "zircon/resource/format/PS2D.h"

using zircon::extend::ExtendShaderManager;

// Compares the text that buildPrelude makes with whole expected strings, then follows that prelude
// into shaders which the manager's registry loads from a file on disk. The second test needs a
// running manager and sets its output mode before registering, because the mode goes into the
// source composed there.
TEST(ExtendShader, PreludesByteForByte)
{
    struct Row {
        std::uint32_t mode;
        float scale;
        const char* definitions;
        const char* expected;
    };
    // With bit 0 set, the macro holds the reciprocal of the scale: 1 / 2.2 prints as 0.454545 and
    // 1 / 4 as 0.25. Without it the scale is unused and both macros pass the colour through.
    // Definitions come last, followed by two line feeds.
    const Row rows[] = {
        {1, 2.2f, nullptr,
         "#define _MODE_SEMIHDR_ 0.454545\n#define encodeSemiHDR( color3 ) ( color3 * _MODE_SEMIHDR_ )\n"
         "#define decodeSemiHDR( color3 ) ( color3 / _MODE_SEMIHDR_ )\n"},
        {1, 4.0f, "#define X 1",
         "#define _MODE_SEMIHDR_ 0.25\n#define encodeSemiHDR( color3 ) ( color3 * _MODE_SEMIHDR_ )\n"
         "#define decodeSemiHDR( color3 ) ( color3 / _MODE_SEMIHDR_ )\n#define X 1\n\n"},
        {0, 2.2f, nullptr, "#define encodeSemiHDR( color3 ) ( color3 )\n#define decodeSemiHDR( color3 ) ( color3 )\n\n"},
        {2, 2.2f, "#define Y", // only bit 0 selects the encoding
         "#define encodeSemiHDR( color3 ) ( color3 )\n#define decodeSemiHDR( color3 ) ( color3 )\n\n#define Y\n\n"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ExtendShaderManager::buildPrelude(row.mode, row.scale, row.definitions), row.expected);
}

TEST(ExtendShader, RegistryLoadsFilesWithThePreludeAndReports)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::Null);
    zircon::Manager::InitParam param;
    param.setSize(64, 48);
    param.setCreateWindow(true);
    param.setPresentInterval(0);
    zircon::Manager::create(param);
    zircon::Manager* manager = zircon::Manager::getInstance();
    ASSERT_NE(manager, nullptr);
    manager->setShaderOutputMode(1);
    // The process id keeps test runs going on at the same time from sharing a file.
    const std::string path = std::string(MS_BINARY_DIR) + "/zircon_extend_shader_" + std::to_string(getpid()) + ".cg";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // registry reads it.
    std::ofstream(path, std::ios::binary) << "float4 main() : COLOR\n{ return 1; }\n";
    // Declared outside the block so that it is still there when the manager is destroyed, as the
    // descriptions carry only its address.
    zircon::resource::format::PS2D format;
    {
        ExtendShaderManager::Description d;
        d.path = path;
        d.pName = "glow";
        d.format = &format;
        d.mode = 0; // overwritten by the manager's mode
        // Differs from the first description only in path and name, so the absent file alone
        // accounts for the different outcome.
        ExtendShaderManager::Description missing = d;
        missing.path = path + ".absent";
        missing.pName = "missing";
        oreUtil::LogCapture log;
        manager->getExtendShaderManager()->registerShaders({d, missing});
        EXPECT_TRUE(log.logger.saw("[oreGfx] couldn't open file.  EXP : warn  FILE : src/zircon/cjasper/ShaderLoader"));
        jasper::resource::Shader* shader = manager->getExtendShaderManager()->getShader("glow");
        ASSERT_NE(shader, nullptr);
        // The prelude, the holder's line feed, the file's lines each with "\n" and the empty last line.
        const std::string expected = ExtendShaderManager::buildPrelude(1, 2.2f, nullptr) + "\n" +
                                     "float4 main() : COLOR\n{ return 1; }\n\n";
        // A match shows that mode 1 replaced the description's 0, and that the scale was 2.2,
        // which this test does not set.
        EXPECT_EQ(std::string(shader->getSource()), expected);
        const std::size_t before = log.logger.messages.size();
        // A registered name whose file failed to open gives null silently, since the failure was
        // reported at registration. A name that was not registered warns on each lookup.
        EXPECT_EQ(manager->getExtendShaderManager()->getShader("missing"), nullptr); // no warning
        EXPECT_EQ(log.logger.messages.size(), before);
        EXPECT_EQ(manager->getExtendShaderManager()->getShader("unknown"), nullptr);
        EXPECT_EQ(manager->getExtendShaderManager()->getShader("unknown"), nullptr);
        EXPECT_EQ(log.logger.messages.size(), before + 2); // once per call
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] not found shader"));
        // Registering a taken name is reported, and the name still finds a shader afterwards.
        manager->getExtendShaderManager()->registerShaders({d});
        EXPECT_TRUE(log.logger.saw("[oreGfxUtil] this name already exist."));
        EXPECT_NE(manager->getExtendShaderManager()->getShader("glow"), nullptr);
    }
    zircon::Manager::destroy();
    std::remove(path.c_str());
}
