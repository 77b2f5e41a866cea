// Events: manual-reset ones with an exact signalled flag, and auto-reset ones.
#pragma once

#include "flint/CriticalSection.h"

#include <cstdint>

namespace flint {

constexpr std::uint32_t kInfinite = 0xFFFFFFFFu;

class Event : public ore::Platform {
public:
    explicit Event(bool autoReset = false, bool signalled = false);
    virtual ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set();
    void reset();
    // Timeout in milliseconds (kInfinite: no limit); false only on time-out.
    // A successful wait on an auto-reset event unsignals it.
    bool wait(std::uint32_t timeout = kInfinite);
    // Exact for manual-reset events; an auto-reset event never reports set.
    bool isSet();
    bool isAutoReset() const { return _autoReset; }

private:
    void* _handle;
    bool _signalled = false;
    bool _autoReset;
    CriticalSection _lock;
};

} // namespace flint
