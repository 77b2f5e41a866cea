// Shader source holders: reading source files and sharing the Shader they make.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "TestSupport.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/ShaderFormat.h"
#include "jasper/resource/ShaderLoder.h"

using jasper::resource::ResourceManager;
using jasper::resource::ShaderLoder;
using jasper_test::LogCapture;

namespace {

// Checks ShaderLoder from two sides: text read from disk, and holders that share a shader by name.
// TempFiles supplies the files, and sourceOf turns the stored source back into a string that can
// be compared byte by byte. The ResourceManager has to exist before a holder loads and is
// destroyed after the holders have let go. PixelOnly serves as a format so that one load yields a
// pixel shader instead of a vertex shader.
class PixelOnly : public jasper::resource::FormatTemplate<PixelOnly, 0> {
public:
    void setParameters(jasper::scene::element::Mesh*, std::uint32_t, jasper::scene::element::Material*,
                       void*) override
    {
    }
};

struct TempFiles {
    // The process id in the folder name keeps two test processes running at once from deleting
    // each other's files.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("jasper_loder_" + std::to_string(getpid()));
    TempFiles() { std::filesystem::create_directories(dir); }
    ~TempFiles() { std::filesystem::remove_all(dir); }
    std::string write(const char* name, const std::string& bytes)
    {
        std::string path = (dir / name).string();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the caller opens the path. Binary mode keeps the line ends as written.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// Builds from the stored size, not up to the first zero byte, so the terminator counts in the
// comparisons. Needs a holder that has a shader.
std::string sourceOf(const ShaderLoder& h)
{
    return std::string(h.getShader()->getSource(), h.getShader()->getSourceSize());
}

} // namespace

TEST(ShaderLoder, FilesBecomeLinesEachEndedByALineFeed)
{
    ResourceManager::create(false);
    TempFiles files;
    ShaderLoder twoLines;
    ASSERT_TRUE(twoLines.loadFromFile(files.write("a.cg", "line one\r\nline two").c_str(), "a", nullptr, nullptr, 0));
    // Eight characters and a line feed, twice, make 18, and the terminator makes 19. The second
    // line gains a feed that the file lacks.
    EXPECT_EQ(sourceOf(twoLines), std::string("line one\nline two\n\0", 19)); // size = text + 1
    EXPECT_TRUE(twoLines.getShader()->isVertexShader());

    ShaderLoder empty;
    ASSERT_TRUE(empty.loadFromFile(files.write("e.cg", "").c_str(), "e", PixelOnly::getInstance(), "#define X", 0));
    EXPECT_FALSE(empty.getShader()->isVertexShader());
    EXPECT_EQ(sourceOf(empty), std::string("#define X\n\0", 11)); // prefix, line feed, an empty text of size 1

    // This text already ends in a line feed, so none is added: 4 characters and the terminator
    // give 5.
    ASSERT_TRUE(twoLines.reloadFromFile(files.write("b.cg", "new\n").c_str(), nullptr, 0));
    EXPECT_EQ(sourceOf(twoLines), std::string("new\n\0", 5));
    EXPECT_TRUE(twoLines.getShader()->isUpdateRequested());

    LogCapture log;
    const std::string missing = (files.dir / "missing.cg").string();
    EXPECT_FALSE(twoLines.reloadFromFile(missing.c_str(), nullptr, 0));
    EXPECT_FALSE(empty.loadFromFile(missing.c_str(), "m", nullptr, nullptr, 0));
    ASSERT_EQ(log.logger.messages.size(), 2u);
    EXPECT_EQ(log.logger.messages[0],
              "1 [oreGfx] couldn't open file.  EXP : warn  FILE : src/jasper/resource/ShaderLoder : 58");
    EXPECT_EQ(log.logger.messages[1],
              "1 [oreGfx] couldn't open file.  EXP : warn  FILE : src/jasper/resource/ShaderLoder : 96");
    EXPECT_EQ(sourceOf(twoLines), std::string("new\n\0", 5)); // unchanged

    twoLines.release();
    empty.release();
    EXPECT_EQ(twoLines.getShader(), nullptr);
    ResourceManager::destroy();
    PixelOnly::getInstance()->destroyInstance();
}

TEST(ShaderLoder, HoldersOfOneNameShareTheShader)
{
    ResourceManager::create(false);
    ShaderLoder first;
    ShaderLoder second;
    const char text[] = "float4 main() : COLOR { return 1; }";
    first.createFromSource(text, sizeof text, "shared", nullptr, nullptr, 0);
    second.createFromSource(text, sizeof text, "shared", nullptr, nullptr, 0);
    ASSERT_NE(first.getShader(), nullptr);
    EXPECT_EQ(first.getShader(), second.getShader());
    {
        ShaderLoder copy(first);
        // first, second and copy hold one commit apiece.
        EXPECT_EQ(copy.getShader()->getCommitCount(), 3);
        copy.release();
    }
    first.release();
    ASSERT_EQ(ResourceManager::getInstance()->findVertexShader("shared"), second.getShader());
    EXPECT_EQ(second.getShader()->getRefCount(), 2); // the holder's and the manager's
    // The last commit goes here, and the name leaves the manager with it.
    second.release();
    EXPECT_EQ(ResourceManager::getInstance()->findVertexShader("shared"), nullptr);

    ShaderLoder unnamed;
    LogCapture log;
    unnamed.createFromSource(text, sizeof text, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(unnamed.getShader(), nullptr);
    ResourceManager::destroy();
}
