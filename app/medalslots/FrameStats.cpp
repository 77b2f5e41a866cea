// Frame-time summary: medians and 99th percentiles of update, draw submission, backup write-back and whole-frame CPU per mode.
#include "FrameStats.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime> // clock_gettime
#include <iterator>
#include <vector>

namespace app {

namespace {
std::uint64_t clockMicroseconds(clockid_t id)
{
    timespec t{};
    clock_gettime(id, &t);
    return std::uint64_t(t.tv_sec) * 1000000u + std::uint64_t(t.tv_nsec) / 1000u;
}
} // namespace

std::uint64_t FrameStats::nowMicroseconds() { return clockMicroseconds(CLOCK_THREAD_CPUTIME_ID); }

FrameStats::Kind FrameStats::kindOf(const char* name)
{
    if (name == nullptr)
        return Other;
    if (std::strcmp(name, "ModeBoot") == 0)
        return Boot;
    if (std::strcmp(name, "ModeInitialize") == 0)
        return Initialize;
    const std::size_t n = std::strlen(name);
    if (n > 8 && std::strcmp(name + n - 8, "_Loading") == 0)
        return Loading;
    const char* leaf = std::strchr(name, '_');
    if (leaf == nullptr)
        return Other;
    if (std::strcmp(leaf, "_SlotSpin") == 0)
        return Spin;
    struct LeafKind {
        const char* leaf;
        Kind kind;
    };
    static constexpr LeafKind kGames[] = {
        {"_BonusShotgun", Shotgun}, {"_BonusMachinegun", Machinegun}, {"_Bonus12Balette", Balette}};
    for (const LeafKind& g : kGames)
        if (std::strcmp(leaf, g.leaf) == 0)
            return g.kind;
    // Zephyr's bonus feature, Nocturne's other bonus modes (intro, doors, result) and
    // MosaicDePico's free spins.
    if (std::strncmp(leaf, "_Bonus", 6) == 0 || std::strcmp(leaf, "_FreeSpinFeature") == 0)
        return Bonus;
    // A card title's reveal of its hands.
    if (std::strcmp(leaf, "_GameJudge") == 0)
        return Judge;
    // A card title's game from the deal to its end (Regent's tricks with the computer players).
    if (std::strcmp(leaf, "_GamePlaying") == 0)
        return Play;
    if (std::strcmp(leaf, "_GameResult") == 0 || std::strncmp(leaf, "_Dup", 4) == 0)
        return Win;
    return Other;
}

void FrameStats::markStart()
{
    start_ = clockMicroseconds(CLOCK_MONOTONIC);
    startCpu_ = clockMicroseconds(CLOCK_PROCESS_CPUTIME_ID);
}

void FrameStats::markFirstFrameShown()
{
    if (firstFrame_ != 0)
        return;
    firstFrame_ = clockMicroseconds(CLOCK_MONOTONIC);
    firstFrameCpu_ = clockMicroseconds(CLOCK_PROCESS_CPUTIME_ID);
}

void FrameStats::record(Kind kind, std::uint32_t update, std::uint32_t draw, std::uint32_t backupWall,
                        std::uint32_t backupCpu, std::uint32_t frameCpu)
{
    const std::uint64_t now = clockMicroseconds(CLOCK_MONOTONIC);
    const std::uint64_t nowCpu = clockMicroseconds(CLOCK_PROCESS_CPUTIME_ID);
    Series& s = series_[kind < KindCount ? kind : Other];
    std::uint32_t period = 0;
    if (recorded_ > 0) {
        const std::uint64_t before = (recorded_ - 1) % (kRecent + 1);
        period = std::uint32_t(std::min<std::uint64_t>(now - recent_[before], UINT32_MAX));
        ++s.paced;
        s.wall += now - recent_[before];
        s.cpu += nowCpu - recentCpu_[before];
    }
    recent_[recorded_ % (kRecent + 1)] = now;
    recentCpu_[recorded_++ % (kRecent + 1)] = nowCpu;
    if (s.count >= kSamples)
        return;
    s.period[s.count] = period;
    s.update[s.count] = update;
    s.draw[s.count] = draw;
    s.backupWall[s.count] = backupWall;
    s.backupCpu[s.count] = backupCpu;
    s.frameCpu[s.count] = frameCpu;
    ++s.count;
}

namespace {
void percentiles(const std::uint32_t* v, std::uint32_t n, std::uint32_t& median, std::uint32_t& p99)
{
    std::vector<std::uint32_t> sorted(v, v + n);
    std::sort(sorted.begin(), sorted.end());
    median = n ? sorted[n / 2] : 0;
    p99 = n ? sorted[std::min<std::uint32_t>(n - 1, n * 99 / 100)] : 0;
}
} // namespace

std::string FrameStats::summary() const
{
    static const char* const names[] = {"boot",  "initialize", "loading", "spin",       "win",     "bonus",
                                        "judge", "play",       "shotgun", "machinegun", "balette", "other"};
    static_assert(std::size(names) == KindCount);
    char line[256];
    std::string out;
    std::snprintf(line, sizeof line, "first_frame_us %llu first_frame_cpu_us %llu\n",
                  static_cast<unsigned long long>(firstFrame_ > start_ ? firstFrame_ - start_ : 0),
                  static_cast<unsigned long long>(firstFrameCpu_ > startCpu_ ? firstFrameCpu_ - startCpu_ : 0));
    out += line;
    // The last frames recorded (at most kRecent periods) over the wall time they took.
    const std::uint64_t periods = recorded_ > kRecent ? kRecent : (recorded_ > 0 ? recorded_ - 1 : 0);
    const std::uint64_t newest = recorded_ > 0 ? (recorded_ - 1) % (kRecent + 1) : 0;
    const std::uint64_t oldest = recorded_ > 0 ? (recorded_ - 1 - periods) % (kRecent + 1) : 0;
    const std::uint64_t wall = recent_[newest] - recent_[oldest];
    const std::uint64_t cpu = recentCpu_[newest] - recentCpu_[oldest];
    std::snprintf(line, sizeof line,
                  "run frames %llu last_frames %llu last_wall_us %llu last_fps %.2f last_process_cpu_per_frame_us %llu\n",
                  static_cast<unsigned long long>(recorded_), static_cast<unsigned long long>(periods),
                  static_cast<unsigned long long>(wall), wall > 0 ? double(periods) * 1e6 / double(wall) : 0.0,
                  static_cast<unsigned long long>(periods > 0 ? cpu / periods : 0));
    out += line;
    for (std::uint32_t k = 0; k < KindCount; ++k) {
        const Series& s = series_[k];
        std::uint32_t um, u99, dm, d99;
        percentiles(s.update, s.count, um, u99);
        percentiles(s.draw, s.count, dm, d99);
        std::snprintf(line, sizeof line, "%s frames %u update_median_us %u update_p99_us %u draw_median_us %u draw_p99_us %u\n",
                      names[k], s.count, um, u99, dm, d99);
        out += line;
        // The write-back's wall time is what the frame waited for the disk on top of its CPU
        // time, which the frame clock alone never shows.
        std::uint32_t wm, w99, cm, c99;
        percentiles(s.backupWall, s.count, wm, w99);
        percentiles(s.backupCpu, s.count, cm, c99);
        const std::uint32_t wmax = s.count ? *std::max_element(s.backupWall, s.backupWall + s.count) : 0;
        std::snprintf(line, sizeof line,
                      "%s backup_wall_median_us %u backup_wall_p99_us %u backup_wall_max_us %u backup_cpu_median_us %u "
                      "backup_cpu_p99_us %u\n",
                      names[k], wm, w99, wmax, cm, c99);
        out += line;
        // The whole frame's CPU beside the work figure (update and draw of the same frame): the
        // difference is what the frame thread spent outside them, in the pacer above all.
        std::uint32_t work[kSamples];
        for (std::uint32_t i = 0; i < s.count; ++i)
            work[i] = s.update[i] + s.draw[i];
        std::uint32_t fm, f99, km, k99;
        percentiles(s.frameCpu, s.count, fm, f99);
        percentiles(work, s.count, km, k99);
        std::snprintf(line, sizeof line, "%s frame_cpu_median_us %u frame_cpu_p99_us %u work_median_us %u work_p99_us %u\n",
                      names[k], fm, f99, km, k99);
        out += line;
        // The frames a second the screen was given in this kind's frames, and the process's CPU
        // (every thread) per frame: a title's busiest screens beside its attract mode.
        std::uint32_t pm, p99;
        percentiles(s.period, s.count, pm, p99);
        std::snprintf(line, sizeof line, "%s fps %.2f process_cpu_per_frame_us %llu period_median_us %u period_p99_us %u\n",
                      names[k], s.wall > 0 ? double(s.paced) * 1e6 / double(s.wall) : 0.0,
                      static_cast<unsigned long long>(s.paced > 0 ? s.cpu / s.paced : 0), pm, p99);
        out += line;
    }
    return out;
}

void FrameStats::writeIfAsked() const
{
    const char* path = std::getenv("MS_FRAME_STATS");
    if (path == nullptr || *path == '\0')
        return;
    if (FILE* f = std::fopen(path, "w")) {
        const std::string text = summary();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
}

} // namespace app
