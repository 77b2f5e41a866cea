// Private part of the arcade layer: the one time budget all shutdown calls and their retries share.
#pragma once

#include <cstdint>

namespace pfarcade {

// A shutdown call is repeated while it fails for a reason other than "not
// initialised", at most 101 times. Every call gets its first attempt (it frees
// what it holds); a further attempt starts only when it can end within the
// budget, judged by the longest attempt seen so far, since one attempt may wait
// out the master process's connect limit of a minute.
class ShutdownBudget {
public:
    using Clock = std::uint64_t (*)(); // milliseconds, monotonic

    ShutdownBudget(std::uint64_t budgetMs, Clock clock) : budget_(budgetMs), clock_(clock), start_(clock()) {}

    template <typename Call, typename Result>
    void retry(Call call, Result notInitialised)
    {
        for (int attempt = 0; attempt < 101; ++attempt) {
            const std::uint64_t begin = clock_();
            if (attempt > 0 && begin - start_ + longest_ > budget_)
                return;
            const Result r = call();
            const std::uint64_t took = clock_() - begin;
            if (took > longest_)
                longest_ = took;
            if (r == Result(0) || r == notInitialised)
                return;
        }
    }

    std::uint64_t elapsedMs() const { return clock_() - start_; }

private:
    std::uint64_t budget_;
    Clock clock_;
    std::uint64_t start_;
    std::uint64_t longest_ = 0;
};

} // namespace pfarcade
