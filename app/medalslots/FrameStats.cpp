// Frame-time summary: medians and 99th percentiles of update and draw submission per mode.
#include "FrameStats.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace app {

std::uint64_t FrameStats::nowMicroseconds()
{
    return std::uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                             std::chrono::steady_clock::now().time_since_epoch())
                             .count());
}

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
    if (std::strcmp(leaf, "_BonusFeature") == 0)
        return Bonus;
    if (std::strcmp(leaf, "_GameResult") == 0 || std::strncmp(leaf, "_Dup", 4) == 0)
        return Win;
    return Other;
}

void FrameStats::markStart() { start_ = nowMicroseconds(); }

void FrameStats::markFirstFrameShown()
{
    if (firstFrame_ == 0)
        firstFrame_ = nowMicroseconds();
}

void FrameStats::record(Kind kind, std::uint32_t update, std::uint32_t draw)
{
    Series& s = series_[kind < KindCount ? kind : Other];
    if (s.count >= kSamples)
        return;
    s.update[s.count] = update;
    s.draw[s.count] = draw;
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
    static const char* names[KindCount] = {"boot", "initialize", "loading", "spin", "win", "bonus", "other"};
    char line[256];
    std::string out;
    std::snprintf(line, sizeof line, "first_frame_us %llu\n",
                  static_cast<unsigned long long>(firstFrame_ > start_ ? firstFrame_ - start_ : 0));
    out += line;
    for (std::uint32_t k = 0; k < KindCount; ++k) {
        const Series& s = series_[k];
        std::uint32_t um, u99, dm, d99;
        percentiles(s.update, s.count, um, u99);
        percentiles(s.draw, s.count, dm, d99);
        std::snprintf(line, sizeof line, "%s frames %u update_median_us %u update_p99_us %u draw_median_us %u draw_p99_us %u\n",
                      names[k], s.count, um, u99, dm, d99);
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
