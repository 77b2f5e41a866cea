// Tests of the base layer: allocator, bounded print, reports, clock, thread-local slot, files, copy.
#include "basalt/CheckReport.h"
#include "basalt/Clock_c.h"
#include "basalt/LoggerList.h"
#include "basalt/Platform.h"

#include "testing/Scratch.h"
#include "win32/Debug.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

using ore::Platform;

namespace {

// Exercises the base layer through Platform's static functions and checks both what they return
// and what reaches the outside. Output is observed through recorders: a debug sink appends to
// g_debugText, a report hook fills g_reported and a message box presenter fills g_boxes. These are
// shared by the tests in this file, so a test clears the text or boxes it is about to compare, and
// takes its recorder out again before comparing. Calls that end the process run in death-test
// children, where stderr text or the exit code carries the result back.
std::string g_debugText;
void captureDebug(const char* text) { g_debugText += text; }

// Severity starts at 99, outside the 0 to 3 these tests report, so an untouched record cannot pass
// for a delivered one.
struct Reported {
    unsigned severity = 99;
    std::string message;
};
Reported g_reported;
// Answers 42 so that a test can tell the hook's own result from a character count: "code 7 : bad"
// would count 12.
int recordingHook(unsigned severity, const char* message)
{
    g_reported = {severity, message};
    return 42;
}
// For death tests: the parent matches its pattern against the child's stderr and could not see a
// record kept in the child's memory.
int stderrHook(unsigned severity, const char* message)
{
    std::fprintf(stderr, "hook(%u): %s", severity, message);
    // Pushes the text out before control returns to the code that ends the process.
    std::fflush(stderr);
    return 1;
}

// Installs a hook for one test and restores the previous one.
class HookScope {
public:
    // setReportHook hands back the hook it replaces, so installing and remembering are one step.
    // Nested scopes must end in reverse order, or an older hook would be put back too early.
    explicit HookScope(ore::ReportHook hook) : _previous(Platform::setReportHook(hook)) {}
    ~HookScope() { Platform::setReportHook(_previous); }

private:
    ore::ReportHook _previous;
};

// The alignment must not be zero, as it is the divisor; 8 accepts address 24 and rejects 20.
bool isAligned(const void* block, std::uintptr_t alignment)
{
    return reinterpret_cast<std::uintptr_t>(block) % alignment == 0;
}

} // namespace

TEST(PlatformTest, AllocationIsAlignedAndReallocationKeepsContents)
{
    for (std::size_t size : {1u, 7u, 24u, 1000u}) {
        void* block = Platform::allocate(size);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(isAligned(block, 8));
        Platform::deallocate(block);
    }
    // The block of 100 bytes is no multiple of 16, 64 or 4096, so the size need not be rounded by
    // the caller. The same deallocate releases aligned and plain blocks.
    for (std::size_t alignment : {16u, 64u, 4096u}) {
        void* block = Platform::allocateAligned(alignment, 100);
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(isAligned(block, alignment)) << alignment;
        Platform::deallocate(block);
    }
    void* small = Platform::allocateAligned(2, 10); // raised to the default 8
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(isAligned(small, 8));
    Platform::deallocate(small);
    EXPECT_EQ(Platform::allocateAligned(24, 10), nullptr); // not a power of two

    auto* bytes = static_cast<unsigned char*>(Platform::allocate(32));
    // The pattern runs from 0 to 217 without repeating, so a shifted or partly copied block would
    // show up in the comparison below.
    for (int i = 0; i < 32; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7);
    bytes = static_cast<unsigned char*>(Platform::reallocate(bytes, 100000));
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(isAligned(bytes, 8));
    // Just the first 32 bytes are compared; the grown part has not been written and has no defined
    // content.
    for (int i = 0; i < 32; ++i)
        ASSERT_EQ(bytes[i], static_cast<unsigned char>(i * 7));
    Platform::deallocate(bytes);
    Platform::deallocate(nullptr);

    // Reallocating null acts as a fresh allocation.
    void* fresh = Platform::reallocate(nullptr, 16);
    EXPECT_NE(fresh, nullptr);
    Platform::deallocate(fresh);
}

TEST(PlatformTest, EngineClassesAllocateThroughThePlatform)
{
    // The member raises the alignment of the whole struct to 64, beyond the default 8 of allocate,
    // so new has to honour the type's own alignment.
    struct Engine : Platform {
        alignas(64) char data[10];
    };
    auto* object = new Engine;
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(isAligned(object, 64));
    delete object;
}

TEST(PlatformTest, BoundedFormattingCutsWithNegativeCountAndTerminates)
{
    char buffer[8];
    // Filling with 'x' leaves no zero byte behind, so a terminator found later must come from the
    // call itself.
    std::memset(buffer, 'x', sizeof buffer);
    // Seven characters and the terminator fill the 8 bytes exactly, which still counts as a fit
    // and returns the length.
    EXPECT_EQ(Platform::formatText(buffer, sizeof buffer, "%s", "1234567"), 7);
    EXPECT_STREQ(buffer, "1234567");
    std::memset(buffer, 'x', sizeof buffer);
    // Eight digits need nine bytes: the result is negative, yet the buffer holds the first seven
    // digits and a terminator.
    EXPECT_LT(Platform::formatText(buffer, sizeof buffer, "%d", 12345678), 0);
    EXPECT_STREQ(buffer, "1234567");
    // With size 0 there is no room even for a terminator, so the call reports a cut.
    EXPECT_LT(Platform::formatText(buffer, 0, "abc"), 0);

    wchar_t wide[4];
    // The size counts wide characters, not bytes: three digits and the terminator fill all 4, and
    // a fourth digit is a cut.
    EXPECT_EQ(Platform::formatWideText(wide, 4, L"%d", 123), 3);
    EXPECT_EQ(std::wstring(wide), L"123");
    EXPECT_LT(Platform::formatWideText(wide, 4, L"%d", 1234), 0);
    EXPECT_EQ(wide[3], L'\0');
}

TEST(PlatformTest, PrintGoesToDebuggerAndConsoleAndCutsAt1023)
{
    g_debugText.clear();
    win32::setDebugSink(captureDebug);
    // Stdout is captured as well, because print writes to both places and the two texts differ
    // once a message is too long.
    testing::internal::CaptureStdout();
    EXPECT_EQ(Platform::print("value %d\n", 17), 9);
    const std::string longText(2000, 'a');
    // The negative result tells of the cut in the 1023-character debugger text, even though the
    // console receives all 2000 characters.
    EXPECT_LT(Platform::print("%s", longText.c_str()), 0);
    const std::string console = testing::internal::GetCapturedStdout();
    // The sink is taken out before the checks, so a failing one cannot leave it installed for the
    // next test.
    win32::setDebugSink(nullptr);

    EXPECT_EQ(g_debugText, "value 17\n" + std::string(1023, 'a'));
    // The console gets the whole text again, uncut.
    EXPECT_EQ(console, "value 17\n" + longText);
}

TEST(PlatformTest, ReportGoesToTheHookAndReturnsItsResult)
{
    HookScope scope(recordingHook);
    for (unsigned severity : {1u, 2u, 3u}) {
        EXPECT_EQ(Platform::report(severity, "code %d : %s", 7, "bad"), 42);
        EXPECT_EQ(g_reported.severity, severity);
        EXPECT_EQ(g_reported.message, "code 7 : bad");
    }
    EXPECT_EQ(Platform::getReportHook(), recordingHook);
    // Report formats into bounded text too: 1500 characters arrive at the hook as the first 1023.
    const std::string longText(1500, 'b');
    Platform::report(2, "%s", longText.c_str());
    EXPECT_EQ(g_reported.message, std::string(1023, 'b'));
}

TEST(PlatformTest, ReportWithoutHookPrints)
{
    // A null hook selects the print path, and the scope brings the earlier hook back afterwards.
    HookScope scope(nullptr);
    g_debugText.clear();
    win32::setDebugSink(captureDebug);
    testing::internal::CaptureStdout();
    // The result is then the printed length: "hello there" has 11 characters.
    EXPECT_EQ(Platform::report(3, "hello %s", "there"), 11);
    testing::internal::GetCapturedStdout();
    win32::setDebugSink(nullptr);
    EXPECT_EQ(g_debugText, "hello there");
}

TEST(PlatformTest, BuiltInHooksUseTheSeverityWords)
{
    g_debugText.clear();
    win32::setDebugSink(captureDebug);
    testing::internal::CaptureStdout();
    Platform::printReport(1, "one");
    Platform::printReport(2, "two");
    Platform::printReport(3, "three");
    // 6 is binary 110; its low two bits give 2, hence the WARNING prefix.
    Platform::printReport(4 + 2, "wrapped"); // only the low two bits count
    testing::internal::GetCapturedStdout();
    win32::setDebugSink(nullptr);
    // No line break is added after a message, so the four texts run together.
    EXPECT_EQ(g_debugText, "orePlatform : ERROR : oneorePlatform : WARNING : two"
                           "orePlatform : INFO : threeorePlatform : WARNING : wrapped");
}

namespace {
std::vector<std::string> g_boxes;
// Joins caption, text and type flags into one string, so a single comparison covers the whole
// call. IDOK is what a real box returns for its OK button.
int recordBox(const char* text, const char* caption, UINT type)
{
    g_boxes.push_back(std::string(caption) + "|" + text + "|" + std::to_string(type));
    return IDOK;
}
} // namespace

TEST(PlatformTest, BoxHookShowsTheMessageWithTheSeverityIcon)
{
    g_boxes.clear();
    // With the presenter in place no dialog opens, which would otherwise hold up the run until
    // someone closed it.
    win32::setMessageBoxPresenter(recordBox);
    win32::setDebugSink(captureDebug);
    testing::internal::CaptureStdout();
    // The presenter's result passes through boxReport to the caller.
    EXPECT_EQ(Platform::boxReport(1, "e"), IDOK);
    Platform::boxReport(2, "w");
    Platform::boxReport(3, "i");
    testing::internal::GetCapturedStdout();
    win32::setDebugSink(nullptr);
    win32::setMessageBoxPresenter(nullptr);
    ASSERT_EQ(g_boxes.size(), 3u);
    EXPECT_EQ(g_boxes[0], "orePlatform|e|" + std::to_string(MB_OK | MB_ICONERROR));
    EXPECT_EQ(g_boxes[1], "orePlatform|w|" + std::to_string(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(g_boxes[2], "orePlatform|i|" + std::to_string(MB_OK | MB_ICONINFORMATION));
}

TEST(PlatformDeathTest, FatalReportIsDeliveredThenEndsTheProgram)
{
    // In this style the child runs the test binary afresh up to this statement instead of going on
    // from a forked copy, which matters when other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The hook is set inside the statement, so the change stays in the child. The pattern is a
    // regular expression, hence the escaped parentheses.
    EXPECT_DEATH(
        {
            Platform::setReportHook(stderrHook);
            Platform::report(0, "engine stopped %d\n", 3);
        },
        "hook\\(0\\): engine stopped 3");
}

TEST(PlatformDeathTest, AssertionReportIsFatalWithPathLineAndMessage)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The hook sees severity 0, so a failed assertion takes the same fatal route as a report, with
    // path, line and message joined in that order.
    EXPECT_DEATH(
        {
            Platform::setReportHook(stderrHook);
            Platform::assertFailed("PrimeNumber internal error.", "src/basalt/util/HashMap/PrimeNumber", 267);
        },
        "hook\\(0\\): assert failed : src/basalt/util/HashMap/PrimeNumber, line 267 : PrimeNumber internal "
        "error\\.");
}

TEST(PlatformTest, MicrosecondClockIsMonotonicAndDoesNotOverflow)
{
    const std::uint64_t first = Platform::getMicroseconds();
    const std::uint64_t second = Platform::getMicroseconds();
    EXPECT_LE(first, second);
    EXPECT_GT(first, 0u);

    // A 1 GHz counter after 2^63 ticks (292 years) and a 3.579545 MHz one
    // after a year: the plain 64-bit product would have wrapped in both.
    EXPECT_EQ(ore::detail::ticksToMicroseconds(std::uint64_t(1) << 63, 1000000000u), 9223372036854775u);
    // A year is 31,536,000 seconds, about 1.13e14 ticks; times 1,000,000 that is 1.13e20, above
    // the 64-bit limit of about 1.8e19. The ticks are a whole number of seconds, so the expected
    // result is exact.
    const std::uint64_t yearTicks = std::uint64_t(3579545) * 86400 * 365;
    EXPECT_EQ(ore::detail::ticksToMicroseconds(yearTicks, 3579545u), std::uint64_t(86400) * 365 * 1000000);
    // At 1 MHz a tick is a microsecond, so even the largest count must come back unchanged.
    EXPECT_EQ(ore::detail::ticksToMicroseconds(~std::uint64_t(0), 1000000u), ~std::uint64_t(0));
    // 1999 ticks at 2 MHz are 999.5 microseconds; the fraction is dropped, not rounded.
    EXPECT_EQ(ore::detail::ticksToMicroseconds(1999, 2000000u), 999u);
    // A frequency of zero gives 0 instead of a division by zero.
    EXPECT_EQ(ore::detail::ticksToMicroseconds(5, 0), 0u);
}

TEST(PlatformTest, ThreadLocalSlotHoldsAndFreesABlock)
{
    Platform::initialize();
    // Relies on the slot being empty on this thread, so a test that fills it must also free it.
    EXPECT_EQ(Platform::getThreadLocal(), nullptr);
    void* block = Platform::allocate(64);
    Platform::setThreadLocal(block);
    EXPECT_EQ(Platform::getThreadLocal(), block);
    Platform::freeThreadLocal(); // frees the block
    EXPECT_EQ(Platform::getThreadLocal(), nullptr);
    // Freeing an empty slot has to be harmless.
    Platform::freeThreadLocal();
}

namespace {
// The count lives outside the logger, so it can still be read once the logger has been deleted.
class CountingLogger : public oreUtil::ILogger {
public:
    explicit CountingLogger(int* count) : ILogger(1), _count(count) {}
    bool output(int, const char*) override { return ++*_count, true; }
    bool outputWide(int, const char16_t*) override { return false; }

private:
    int* _count;
};
} // namespace

TEST(PlatformDeathTest, TerminateDetachesTheLogAndFreesTheSlot)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Checks made in the child cannot reach the parent, so they are folded into the exit code: 3
    // if all hold, 4 if not. One delivery is expected, from "before"; logError after terminate
    // still returns true although the count stays at 1.
    EXPECT_EXIT(
        {
            int delivered = 0;
            auto& registry = oreUtil::getLoggerList();
            oreUtil::LoggerList::add(registry, new CountingLogger(&delivered), nullptr);
            oreUtil::logInfo("before");
            Platform::setThreadLocal(Platform::allocate(8));
            Platform::terminate();
            const bool sent = oreUtil::logError("after");
            auto* late = new CountingLogger(&delivered);
            const bool added = oreUtil::LoggerList::add(registry, late, nullptr);
            if (!added)
                delete late; // refused: still the caller's
            const bool slotGone = Platform::getThreadLocal() == nullptr;
            Platform::setThreadLocal(&delivered); // ignored without a slot
            const bool stillGone = Platform::getThreadLocal() == nullptr;
            std::exit(delivered == 1 && sent && !added && slotGone && stillGone ? 3 : 4);
        },
        testing::ExitedWithCode(3), "");
}

TEST(PlatformTest, GlobalLockIsRecursiveForItsOwner)
{
    Platform::lockGlobal();
    // A lock that is not recursive would hang or fail here. Two unlocks follow, because each lock
    // needs its own.
    Platform::lockGlobal();
    Platform::unlockGlobal();
    Platform::unlockGlobal();
    // Getting this far is the result; there is no value to compare.
    SUCCEED();
}

TEST(PlatformTest, FileSizeAndOpen)
{
    const std::string path = ms_test::scratchPath("basalt_tests_size.bin").string();
    std::FILE* file = Platform::openFile(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::vector<char> bytes(1234, 'z');
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    // Closing flushes the stream's buffer; the size on disk could fall short of 1234 before that.
    std::fclose(file);
    EXPECT_EQ(Platform::getFileSize(path.c_str()), 1234u);
    std::remove(path.c_str());
    // A missing file has size 0, and opening it for reading gives null.
    EXPECT_EQ(Platform::getFileSize(path.c_str()), 0u);
    EXPECT_EQ(Platform::openFile(path.c_str(), "rb"), nullptr);
}

TEST(PlatformTest, CopyMemoryCopiesExactlyTheCount)
{
    unsigned char source[64];
    // Source bytes run from 1 to 64 and so never equal the 0xEE fill, which keeps copied and
    // untouched bytes apart.
    for (int i = 0; i < 64; ++i)
        source[i] = static_cast<unsigned char>(i + 1);
    for (std::size_t count : {0u, 3u, 4u, 15u, 16u, 37u}) {
        for (std::size_t offset : {0u, 1u}) { // aligned and unaligned destinations
            alignas(16) unsigned char target[64 + 1];
            std::memset(target, 0xEE, sizeof target);
            EXPECT_EQ(Platform::copyMemory(target + offset, source, count), target + offset);
            // Scans the whole target to catch writes on either side. With offset 1 and count 3,
            // bytes 1 to 3 hold 1, 2, 3 and the rest stay 0xEE.
            for (std::size_t i = 0; i < sizeof target; ++i) {
                const bool inside = i >= offset && i < offset + count;
                ASSERT_EQ(target[i], inside ? source[i - offset] : 0xEE) << count << " at " << i;
            }
        }
    }
}

TEST(CheckReportTest, ThreeLineAndWarningForms)
{
    char text[256];
    ore::formatCheckReport(text, sizeof text, "oreGfx", "out of range.", "index < count", "src/jasper/Scene", 42);
    EXPECT_STREQ(text, "[oreGfx] out of range.\n"
                       "      >   EXP  : index < count\n"
                       "      >   FILE : src/jasper/Scene : 42");
    // Quotes in the module name are kept, and an empty message still leaves the space after the
    // bracket.
    ore::formatCheckReport(text, sizeof text, "\"oreThread\"", "", "_nLockCount > 0", "src/flint/CriticalSection", 66);
    EXPECT_STREQ(text, "[\"oreThread\"] \n"
                       "      >   EXP  : _nLockCount > 0\n"
                       "      >   FILE : src/flint/CriticalSection : 66");
    // The warning form puts the same parts on one line, parted by two spaces.
    ore::formatCheckWarning(text, sizeof text, "oreAnim", "index is over the capasity.", "index < _maxUVAnimNum",
                            "include\\jade_jasper/JadeSystem", 104);
    EXPECT_STREQ(text, "[oreAnim] index is over the capasity.  EXP : index < _maxUVAnimNum  FILE : "
                       "include\\jade_jasper/JadeSystem : 104");
}
