// The program's frame step runs the file manager's loading and the callbacks of what has loaded.
#include <gtest/gtest.h>

#include <unistd.h>

#include "../../../src/pumice/tests/Fixture_c.h" // the packed test volume with LZW entries
#include "Framework.h"

namespace {

using namespace pumicetest;

struct Loaded {
    int calls = 0;
    Bytes data;
};

void onLoaded(void* data, std::uint32_t size, void* argument)
{
    auto* loaded = static_cast<Loaded*>(argument);
    ++loaded->calls;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    loaded->data.assign(bytes, bytes + size);
}

// A compressed file is decoded on the manager's workers and then waits for its callback: the frame step
// must run it, or the request stays busy and refuses every later load.
TEST(FrameworkFiles, AFrameRunsTheCallbackOfADecodedFileAndTheNextLoadIsTaken)
{
    const std::filesystem::path dir = scratchDir("medalslots_frame_files");
    zdxInit(16); // the asynchronous reader, as the game application starts it
    ASSERT_NE(pumice::FileManager::create(nullptr, 2), nullptr);
    const Bytes content = pattern(30000, 8, 5);
    PackBuilder builder;
    PackVolume volume;
    builder.add("text", content, true);
    builder.write(dir / "data.pak", volume);
    ASSERT_TRUE(pumice::FileManager::getInstance()->mount(&volume, "PAK"));
    {
        app::Framework framework(nullptr);
        pumice::File* file = pumice::File::create();
        Loaded loaded;
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            ASSERT_TRUE(file->load("PAK:text", onLoaded, &loaded));
            // Bounded by a condition: the read and the decoding run on other threads.
            for (int i = 0; i < 50000 && loaded.calls < round; ++i) {
                framework.update();
                usleep(100);
            }
            EXPECT_EQ(loaded.calls, round);
            EXPECT_EQ(loaded.data, content);
            EXPECT_TRUE(file->isFinished());
        }
        delete file;
    }
    pumice::FileManager::destroy();
    zdxExit();
    std::filesystem::remove_all(dir);
}

} // namespace
