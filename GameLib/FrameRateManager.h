// The process's frame-rate record and its budget of 32 units.
#pragma once

#include <cstdint>

namespace glb {

class FrameRateManager {
public:
    static constexpr std::uint32_t kBudget = 32;

    // The start-up's configuration record; initialisation keeps nothing of it.
    struct Config {
        std::uint8_t flag0 = 0;
        std::uint32_t refreshRate = 60;
        std::uint32_t frameRate = 30;
        std::uint8_t flag1 = 0;
        std::uint32_t step = 1;
        std::uint32_t used = 0;
    };

    FrameRateManager() = default;

    bool initialize(const Config& config);
    bool release();

    // False, with nothing changed, when the used count would pass the budget.
    bool reserve(std::uint32_t n);
    // False, with nothing changed, when n is more than is used.
    bool giveBack(std::uint32_t n);
    std::uint32_t getUsed() const { return _used; }

    std::uint8_t getFlag0() const { return _flag0; }
    std::uint32_t getRefreshRate() const { return _refreshRate; }
    std::uint32_t getFrameRate() const { return _frameRate; }
    std::uint8_t getFlag1() const { return _flag1; }
    std::uint32_t getStep() const { return _step; }

private:
    std::uint8_t _flag0 = 0;
    std::uint32_t _refreshRate = 60;
    std::uint32_t _frameRate = 30;
    std::uint8_t _flag1 = 0;
    std::uint32_t _step = 1;
    std::uint32_t _used = 0;
};

} // namespace glb
