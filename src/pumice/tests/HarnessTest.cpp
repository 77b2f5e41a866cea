// A frame-loop harness: many files of mixed sizes, plain and LZW-compressed, loaded while frames run.
#include "Fixture_c.h"

#include <gtest/gtest.h>

using namespace pumicetest;
using pumice::File;
using pumice::FileManager;

namespace {

// Builds 160 loads with known content, issues each at a drawn frame from 0 to 39, and steps the
// manager until all are finished or two minutes have passed. A Load holds the expected bytes next
// to what onLoaded observed; the callback finds its Load through the argument pointer. The final
// checks run after the loop, so the Loads must stay in place until then.
struct Load {
    std::string path;
    Bytes content;
    File* file = nullptr;
    int callbacks = 0;
    bool aligned = true;
    bool sizeRight = true;
    int frameIssued = 0;
    bool withCallback = true;
};

void onLoaded(void* data, std::uint32_t size, void* argument)
{
    auto* load = static_cast<Load*>(argument);
    ++load->callbacks;
    // Both flags can only go from true to false, so a later good callback can't hide a bad one.
    load->aligned = load->aligned && reinterpret_cast<std::uintptr_t>(data) % 16 == 0;
    // The size is compared first; && then keeps std::equal from reading past a buffer shorter than
    // the expected content.
    load->sizeRight = load->sizeRight && size == load->content.size() &&
                      std::equal(load->content.begin(), load->content.end(), static_cast<std::uint8_t*>(data));
}

} // namespace

TEST(FileLoadingHarness, ManyMixedFilesOverManyFrames)
{
    auto dir = scratchDir("harness");
    zdxInit(16);
    ASSERT_NE(FileManager::create(nullptr, 3), nullptr);

    // A fixed seed repeats the same draws on each run. The frame loop draws from it again, in
    // issue order.
    std::mt19937 random(2024);
    const std::size_t sizes[] = {0, 1, 15, 16, 2047, 2048, 2049, 5000, 65536, 100000, 204800, 204801, 750000, 3 << 20};
    // Sized once and not resized afterwards, because &load is handed out as the callback argument.
    std::vector<Load> loads(160);
    PackBuilder builder;
    PackVolume volume;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        Load& load = loads[i];
        std::size_t size = sizes[i % std::size(sizes)];
        load.content = pattern(size, unsigned(i), i % 3 == 0 ? 256 : 6);
        std::string name = "f" + std::to_string(i) + ".bin";
        switch (i % 4) {
        case 0: // a plain file of the default device, named the system's way
            writeFile(dir / name, load.content);
            load.path = dir.string() + "\\" + name;
            break;
        case 1:
            writeFile(dir / name, load.content);
            load.path = "ISO:" + (dir / name).string();
            break;
        default: // packed, mostly compressed
            // For i % 4 == 3 the size decides: i = 3 has 16 bytes and passes false, i = 11 has
            // 204801 and passes true.
            builder.add(name, load.content, i % 4 == 2 || size > 100000);
            load.path = "PAK:" + name;
            break;
        }
        load.frameIssued = int(random() % 40);
        // The 14 sizes run in step with this 7, so the loads without a callback are those of 0 and
        // 5000 bytes.
        load.withCallback = i % 7 != 0;
    }
    builder.write(dir / "data.pak", volume);
    ASSERT_TRUE(FileManager::getInstance()->mount(&volume, "PAK"));

    FileManager* manager = FileManager::getInstance();
    int frame = 0;
    auto allDone = [&] {
        for (const Load& load : loads)
            if (load.file == nullptr || !load.file->isFinished())
                return false;
        return true;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!allDone() && std::chrono::steady_clock::now() < deadline) {
        for (Load& load : loads) {
            if (load.file == nullptr && load.frameIssued == frame) {
                load.file = File::create();
                ASSERT_TRUE(load.file->load(load.path.c_str(), load.withCallback ? onLoaded : nullptr, &load,
                                            std::uint32_t(random() % 100)))
                    << load.path;
            }
        }
        manager->frame();
        ++frame;
        // The last loads are issued at frame 39; from here the loop only polls, and the pause
        // keeps it from spinning.
        if (frame > 40)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    for (const Load& load : loads)
        if (load.file == nullptr || !load.file->isFinished())
            ADD_FAILURE() << load.path << " status " << (load.file != nullptr ? load.file->getStatus() : -1);
    // Ends the test if a load is unfinished, so the checks below ask only finished files for their
    // data.
    ASSERT_TRUE(allDone()) << "frames: " << frame;
    for (const Load& load : loads) {
        SCOPED_TRACE(load.path);
        EXPECT_EQ(load.callbacks, load.withCallback ? 1 : 0);
        EXPECT_TRUE(load.aligned);
        EXPECT_TRUE(load.sizeRight);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(load.file->getData()) % 16, 0u);
        EXPECT_EQ(dataOf(*load.file), load.content);
    }
    EXPECT_EQ(manager->getQueue().getCount(), 0u);
    EXPECT_EQ(manager->getCallbacks().getCount(), 0u);
    // Teardown reverses the setup: files, then the manager, then the reader.
    for (Load& load : loads)
        delete load.file;
    FileManager::destroy();
    zdxExit();
    std::filesystem::remove_all(dir);
}
