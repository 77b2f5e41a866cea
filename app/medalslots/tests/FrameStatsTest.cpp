// The frame-time meter: which modes it files under which kind, and what its frame clock counts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "FrameStats.h"

namespace {

TEST(FrameStats, FilesModesByName)
{
    struct Case {
        const char* mode;
        app::FrameStats::Kind kind;
    };
    const Case cases[] = {
        {"ModeBoot", app::FrameStats::Boot},
        {"ModeInitialize", app::FrameStats::Initialize},
        {"ModeZPR_Loading", app::FrameStats::Loading},
        {"ModeZPR_SlotSpin", app::FrameStats::Spin},
        {"ModeZPR_GameResult", app::FrameStats::Win},
        {"ModeZPR_DupSelect", app::FrameStats::Win},
        {"ModeZPR_BonusFeature", app::FrameStats::Bonus},
        {"ModeDCP_GameJudge", app::FrameStats::Judge},
        {"ModeRGN_GamePlaying", app::FrameStats::Play},
        {"ModeMSC_FreeSpinFeature", app::FrameStats::Bonus},
        {"ModeNCT_BonusShotgun", app::FrameStats::Shotgun},
        {"ModeNCT_BonusMachinegun", app::FrameStats::Machinegun},
        {"ModeNCT_Bonus12Balette", app::FrameStats::Balette},
        {"ModeNCT_BonusSelect", app::FrameStats::Bonus},
        {"ModeNCT_BonusResult", app::FrameStats::Bonus},
        {"ModeZPR_Advertise", app::FrameStats::Other},
        {"_Loading", app::FrameStats::Other}, // a suffix alone names no title's mode
        {nullptr, app::FrameStats::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::FrameStats::kindOf(c.mode), c.kind) << (c.mode ? c.mode : "(none)");
}

// Other processes and the pacer's sleep must not count: the meter gives a frame's own CPU time.
TEST(FrameStats, FrameClockLeavesOutTimeSpentAsleep)
{
    const std::uint64_t before = app::FrameStats::nowMicroseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(app::FrameStats::nowMicroseconds() - before, 100000u);
}

TEST(FrameStats, SummaryGivesMedianAndP99PerKind)
{
    app::FrameStats stats;
    for (std::uint32_t i = 1; i <= 100; ++i)
        stats.record(app::FrameStats::Spin, i, 1000 + i);
    const std::string s = stats.summary();
    EXPECT_NE(s.find("spin frames 100 update_median_us 51 update_p99_us 100 draw_median_us 1051 draw_p99_us 1100\n"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("bonus frames 0 "), std::string::npos);
    for (const char* game : {"shotgun", "machinegun", "balette"})
        EXPECT_NE(s.find(std::string("\n") + game + " frames 0 "), std::string::npos) << game;
}

// A frame blocked on the disk shows in the write-back's wall time, beside its CPU time.
TEST(FrameStats, SummaryGivesTheWriteBacksWallAndCpuTime)
{
    app::FrameStats stats;
    for (std::uint32_t i = 1; i <= 100; ++i)
        stats.record(app::FrameStats::Win, 500, 100, i == 100 ? 9000 : 10 * i, i);
    const std::string s = stats.summary();
    EXPECT_NE(s.find("win backup_wall_median_us 510 backup_wall_p99_us 9000 backup_wall_max_us 9000 "
                     "backup_cpu_median_us 51 backup_cpu_p99_us 100\n"),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("spin backup_wall_median_us 0 "), std::string::npos) << s;
}

// The whole frame's CPU (the pacer's wait inside it) beside the work figure of the same frames.
TEST(FrameStats, SummaryGivesTheWholeFramesCpuBesideTheWork)
{
    app::FrameStats stats;
    for (std::uint32_t i = 1; i <= 100; ++i)
        stats.record(app::FrameStats::Play, 1000, i, 0, 0, 3000 + i);
    const std::string s = stats.summary();
    EXPECT_NE(s.find("play frame_cpu_median_us 3051 frame_cpu_p99_us 3100 work_median_us 1051 work_p99_us 1100\n"),
              std::string::npos)
        << s;
}

// The run's frame rate is taken over its last 300 frames (fewer in a shorter run), past every kind's
// sample limit; the figures themselves depend on the clock, only the counts are fixed.
TEST(FrameStats, TheRunsRateIsOverItsLastFrames)
{
    struct Row {
        std::uint32_t frames;
        const char* line;
    };
    for (const Row& r : {Row{0, "run frames 0 last_frames 0 "}, Row{5, "run frames 5 last_frames 4 "},
                         Row{2000, "run frames 2000 last_frames 300 "}}) {
        auto stats = std::make_unique<app::FrameStats>();
        for (std::uint32_t i = 0; i < r.frames; ++i)
            stats->record(app::FrameStats::Spin, 1, 1);
        EXPECT_NE(stats->summary().find(r.line), std::string::npos) << r.frames;
    }
}

// Each kind's frame rate counts the wall time from the frame before it, whatever that one's kind: the
// first frame of a run has none. A sleep only gives a lower bound, which is all that is checked.
TEST(FrameStats, EachKindsRateCountsFromTheFrameBefore)
{
    auto stats = std::make_unique<app::FrameStats>();
    stats->record(app::FrameStats::Spin, 1, 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stats->record(app::FrameStats::Win, 1, 1);
    const std::string s = stats->summary();
    EXPECT_NE(s.find("spin fps 0.00 process_cpu_per_frame_us 0 period_median_us 0 "), std::string::npos) << s;
    const std::size_t at = s.find("win fps ");
    ASSERT_NE(at, std::string::npos) << s;
    double fps = 0;
    unsigned cpu = 0, median = 0, p99 = 0;
    ASSERT_EQ(std::sscanf(s.c_str() + at, "win fps %lf process_cpu_per_frame_us %u period_median_us %u period_p99_us %u",
                          &fps, &cpu, &median, &p99),
              4)
        << s;
    EXPECT_GE(median, 20000u);
    EXPECT_EQ(p99, median);
    EXPECT_GT(fps, 0.0);
    EXPECT_LE(fps, 50.0);
}

} // namespace
