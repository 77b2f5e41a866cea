// What every title's debug keys, drivers and automatic players read of the machine and do to it.
#pragma once

#include <cstdint>

namespace app {

// The PC keyboard, the panel's injection, the current leaf mode and the credit. Filled by the
// cabinet (DebugDeskLive); the tests give their own. Only the debug-page holder's pages reach
// one, and they exist only while the debug setting is on in PC mode.
class DebugDesk {
public:
    virtual ~DebugDesk() = default;
    virtual bool keyTriggered(int key) const = 0; // key index of the keyboard device, on its press
    virtual bool keyOn(int key) const = 0;
    virtual void inject(std::int32_t input) = 0; // the next edge test of the input is true once
    virtual const char* modeName() const = 0;    // the current leaf mode
    virtual bool systemMenuOpen() const = 0;     // open or requested
    virtual std::uint32_t credits() const = 0;
    virtual std::uint32_t totalBet() const = 0;
    virtual void addMedals(std::uint32_t medals) = 0;
};

} // namespace app
