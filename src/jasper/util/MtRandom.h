// The renderer library's Mersenne-twister generator (MT19937).
#pragma once

#include <cstdint>

namespace jasper::util {

class MtRandom {
public:
    static constexpr std::uint32_t kStateSize = 624;

    explicit MtRandom(std::uint32_t seed = 5489u);
    virtual ~MtRandom() = default;

    void seed(std::uint32_t s);
    void seedByArray(const std::uint32_t* key, std::uint32_t length);
    // One state word is regenerated per call.
    std::uint32_t next();

    // The process-wide instance, seeded with 1 before the entry function runs.
    static MtRandom& getInstance();

private:
    std::uint32_t _state[kStateSize];
    std::uint32_t _index = 0; // next word to regenerate
};

} // namespace jasper::util
