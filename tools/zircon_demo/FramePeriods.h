// Frame periods as a run measured them: median and 99th percentile in microseconds.
#pragma once

#include <cstdint>
#include <vector>

namespace zircon_demo {

class FramePeriods {
public:
    void add(std::uint32_t microseconds) { _periods.push_back(microseconds); }
    std::size_t getCount() const { return _periods.size(); }
    // 0 without samples.
    std::uint32_t median() const { return percentile(50); }
    std::uint32_t percentile99() const { return percentile(99); }
    // The smallest sample that at least p percent of the samples do not exceed.
    std::uint32_t percentile(std::uint32_t p) const;

private:
    std::vector<std::uint32_t> _periods;
};

} // namespace zircon_demo
