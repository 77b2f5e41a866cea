// The sound wrapper's clock, its millisecond timer and the recursive lock every bank and cue carries.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>

struct CRITICAL_SECTION;

// The wrapper's clock: time since CXaInit took its base, 0 before that or with
// a zero counter frequency.
std::uint64_t CXaGetMilliseconds();
std::uint64_t CXaGetMicroseconds();

class CXaTimer : public ore::Platform {
public:
    void start(std::uint64_t durationMs);
    bool isExpired() const;    // never for a duration of 0
    std::uint32_t elapsed() const; // 0 for a duration of 0

    std::uint64_t startMs = 0;
    std::uint64_t durationMs = 0;
};

class CXaCritSect : public ore::Platform {
public:
    CXaCritSect();
    virtual ~CXaCritSect();
    CXaCritSect(const CXaCritSect&) = delete;
    CXaCritSect& operator=(const CXaCritSect&) = delete;

    // A wait of 0 only tries; any other value blocks until the lock is had.
    bool lock(std::uint32_t wait);
    // False for a caller that does not own the lock; true (and nothing) with a count of 0.
    bool unlock();

    std::uint32_t count() const { return count_; }
    std::uint32_t state() const { return state_; }

private:
    std::uint32_t count_ = 0;
    std::uint32_t state_ = 0; // 0 not initialised, 1 initialised
    CRITICAL_SECTION* section_ = nullptr;
    std::uint32_t owner_ = 0; // thread id, 0 for none
};

// Holds a CXaCritSect for a scope.
class CXaScopedLock {
public:
    explicit CXaScopedLock(CXaCritSect& lock) : lock_(lock) { lock_.lock(0xFFFFFFFFu); }
    ~CXaScopedLock() { lock_.unlock(); }
    CXaScopedLock(const CXaScopedLock&) = delete;
    CXaScopedLock& operator=(const CXaScopedLock&) = delete;

private:
    CXaCritSect& lock_;
};
