// Private Part: the process-wide lock and condition that every wait uses.
#pragma once

#include <condition_variable>
#include <mutex>

namespace win32 {

struct WaitHub {
    std::mutex mutex;
    std::condition_variable changed;
    static WaitHub& instance();
};

} // namespace win32
