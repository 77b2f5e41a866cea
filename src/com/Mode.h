// State and sub-state holder with a millisecond time-out and four retry counters.
#pragma once

#include "com/Tick.h"

#include <cstdint>

namespace mb {

// Holds the position of a state machine that its owner polls, with one time-out and a few retry
// counts. The owner sets a state, arms setTimeout and checks remaining on later passes. Entering a
// state clears the sub-state but leaves the timer and the retries as they are, so those are set or
// cleared separately.
class Mode {
public:
    static constexpr uint32_t RetryMax = 4;

    uint32_t setState(uint32_t state)
    {
        m_state = state;
        m_subState = 0;
        return m_state;
    }
    uint32_t nextState() { return setState(m_state + 1); }
    void clearState() { m_state = m_subState = 0; }
    void clearSubState() { m_subState = 0; }
    void setSubState(uint32_t subState) { m_subState = subState; }
    uint32_t nextSubState() { return ++m_subState; }
    uint32_t getState() const { return m_state; }
    uint32_t getSubState() const { return m_subState; }

    void setTimeout(uint32_t ms)
    {
        m_timer.reset();
        m_timeout = ms;
    }
    void resetTimer() { setTimeout(0); }
    // Time left of the time-out; a waiting state sees it pass at 0.
    uint32_t remaining() const
    {
        const uint32_t elapsed = m_timer.elapsed();
        // Compared before subtracting, as the unsigned difference would wrap: 3000 ms with 3200
        // elapsed gives 0.
        return m_timeout > elapsed ? m_timeout - elapsed : 0;
    }
    uint32_t elapsed() const { return m_timer.elapsed(); }

    void clearRetry(uint32_t i)
    {
        if (i < RetryMax)
            m_retry[i] = 0;
    }
    // Gives the count including this one, so 1 the first time; an index of 4 or more counts
    // nothing and gives 0.
    uint32_t countRetry(uint32_t i) { return i < RetryMax ? ++m_retry[i] : 0; }
    uint32_t getRetry(uint32_t i) const { return i < RetryMax ? m_retry[i] : 0; }

    void reset()
    {
        m_timer.reset();
        m_state = m_subState = m_timeout = 0;
        for (uint32_t& r : m_retry)
            r = 0;
    }

private:
    Timer m_timer;
    uint32_t m_state = 0;
    uint32_t m_subState = 0;
    uint32_t m_timeout = 0;
    uint32_t m_retry[RetryMax] = {};
};

}  // namespace mb
