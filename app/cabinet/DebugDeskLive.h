// The debug desk over the running program: PC keyboard, panel, backup, boards.
#pragma once

#include <cstdint>

#include "framework/slot/SlotDebugPages.h"

namespace app {

// Any title's: `title` is its id (TitleId), whose meter block a slot title's status reads. Stateless:
// every call looks up the program's singletons; without them reads give 0 and actions do nothing.
class DebugDeskLive final : public SlotDebugDesk {
public:
    explicit DebugDeskLive(std::uint32_t title) : title_(title) {}

    bool keyTriggered(int key) const override;
    bool keyOn(int key) const override;
    void inject(std::int32_t input) override;
    const char* modeName() const override;
    bool systemMenuOpen() const override;
    std::uint32_t credits() const override;
    std::uint32_t totalBet() const override;
    void addMedals(std::uint32_t medals) override;
    void status(SlotDebugStatus& out) const override;
    // A u64 of the title's meter block; 0 without a backup.
    std::uint64_t meter(std::uint32_t offset) const;

private:
    std::uint32_t title_;
};

} // namespace app
