// The process's frame-rate record and its budget of 32 units.
#include "GameLib/FrameRateManager.h"

namespace glb {

// The record keeps its constructor's values whatever the start-up passes.
bool FrameRateManager::initialize(const Config&) { return true; }

bool FrameRateManager::release() { return true; }

bool FrameRateManager::reserve(std::uint32_t n)
{
    // Compared as a difference, so a huge n cannot wrap past the check.
    if (n > kBudget - _used)
        return false;
    _used += n;
    return true;
}

bool FrameRateManager::giveBack(std::uint32_t n)
{
    if (n > _used)
        return false;
    _used -= n;
    return true;
}

} // namespace glb
