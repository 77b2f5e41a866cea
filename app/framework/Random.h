// The generator wrapper that game owners draw from, with a forced list and a recorder for debugging.
#pragma once

#include <cstdint>

namespace app {

class Rand;

class Random {
public:
    static constexpr int kListWords = 16;
    static constexpr uint32_t kUnsetWord = 0x12345678u;

    explicit Random(uint32_t seed);
    virtual ~Random();
    Random(const Random&) = delete;
    Random& operator=(const Random&) = delete;

    void seed(uint32_t s);
    const uint32_t* getState() const;  // 18 words, as Rand::getState
    void setState(const uint32_t* words);

    uint32_t next();
    uint32_t nextBelow(uint32_t n);  // forced values come back unreduced

    // Arms the forced list: the next count values are words[0..count).
    void armForced(const uint32_t* words, int32_t count);
    // Starts recording the next 16 values into recorded.
    void startRecording();

    Rand& rand() { return *rand_; }

    // The owner's debug facilities may also reach these directly.
    int32_t recordCount = 0;
    uint8_t recording = 0;
    uint32_t recorded[kListWords];
    int32_t forcedIndex = 0;
    int32_t forcedCount = 0;
    uint8_t forcedArmed = 0;
    uint32_t forced[kListWords];

private:
    bool takeForced(uint32_t& value);
    void record(uint32_t value);

    Rand* rand_;
};

}  // namespace app
