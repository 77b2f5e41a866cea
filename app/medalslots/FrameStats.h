// The program's own frame-time meter: time to the first frame shown, per-mode update and draw times and
// per-mode frames a second.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// Keeps the first 1800 frames of each of the boot, initialize and loading
// modes and of a slot title's spin, win (result and double-up) and bonus modes in fixed arrays (nothing is allocated per frame) and writes the
// summary when the program ends, to the file named by the environment
// variable MS_FRAME_STATS (nothing without it).
class FrameStats {
public:
    static constexpr std::uint32_t kSamples = 1800;
    // Shotgun, Machinegun and Balette: Nocturne's three bonus games, each a figure of its own.
    enum Kind : std::uint32_t {
        Boot, Initialize, Loading, Spin, Win, Bonus, Judge, Play, Shotgun, Machinegun, Balette, Other, KindCount
    };

    static Kind kindOf(const char* modeName);

    void markStart();                  // program start
    void markFirstFrameShown();        // after the first presented frame
    // backupWall and backupCpu: the frame thread's time in the backup write-back, wall (what
    // it was blocked on the disk included) and CPU; the update time holds the CPU part.
    // frameCpu: the frame thread's clock from this frame's start to the next one's, the pacer's
    // wait included, so that time spent between the work figures (a pacer that spins) shows.
    void record(Kind kind, std::uint32_t updateMicroseconds, std::uint32_t drawMicroseconds,
                std::uint32_t backupWallMicroseconds = 0, std::uint32_t backupCpuMicroseconds = 0,
                std::uint32_t frameCpuMicroseconds = 0);
    std::string summary() const;
    void writeIfAsked() const;

    // The frame clock: the calling thread's CPU time, so that other processes
    // on a loaded machine and the frame pacer's sleep do not count.
    static std::uint64_t nowMicroseconds();

private:
    struct Series {
        std::uint32_t update[kSamples];
        std::uint32_t draw[kSamples];
        std::uint32_t backupWall[kSamples];
        std::uint32_t backupCpu[kSamples];
        std::uint32_t frameCpu[kSamples];
        std::uint32_t period[kSamples]; // wall time since the frame before, whatever its kind
        std::uint32_t count = 0;
        // Every frame of the kind past the sample limit: the wall and process CPU time since the frame
        // before, for the kind's own frames a second and CPU per frame.
        std::uint64_t paced = 0;
        std::uint64_t wall = 0;
        std::uint64_t cpu = 0;
    };
    Series series_[KindCount] = {};
    std::uint64_t start_ = 0;          // wall clock
    std::uint64_t firstFrame_ = 0;
    std::uint64_t startCpu_ = 0;       // the process's CPU time, all threads
    std::uint64_t firstFrameCpu_ = 0;
    // Every recorded frame, whatever its kind and past the kinds' sample limits, and the wall clock of the
    // last kRecent + 1 of them: the frames a second the screen was given at the end of the run, once
    // the loading is long over.
    static constexpr std::uint32_t kRecent = 300; // ten seconds at 30 frames a second
    std::uint64_t recorded_ = 0;
    std::uint64_t recent_[kRecent + 1] = {};
    std::uint64_t recentCpu_[kRecent + 1] = {}; // the process's CPU time, every thread (the rasteriser's too)
};

} // namespace app
