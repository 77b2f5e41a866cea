// The preset demo menu of free play: up to eight entries and the selection the titles' demo play reads.
#pragma once

#include <cstdint>
#include <string>

namespace app {

class DemoSikomiManager {
public:
    static constexpr std::uint32_t kMaxEntries = 8;

    DemoSikomiManager() = default;
    virtual ~DemoSikomiManager() = default;

    // The entry's index; 8 (and the text dropped) when the menu is full.
    std::uint32_t addEntry(const char* text);
    void clearEntries();
    void resetSelection();
    // With FREE PLAY MODE 1: input 42 (its press edge) moves to the next entry, wrapping, and the
    // current screen's "ObjectDemoModeMenu" shows the selected entry; otherwise the menu is hidden.
    virtual void update(bool freePlay, bool nextPressed);

    std::uint32_t selection() const { return selection_; }
    std::uint32_t entryCount() const { return count_; }
    const std::string& entry(std::uint32_t i) const { return entries_[i < kMaxEntries ? i : 0]; }
    bool isMarked() const { return marked_; }

private:
    std::uint32_t selection_ = 0;
    std::uint32_t count_ = 0;
    std::string entries_[kMaxEntries];
    bool marked_ = true;
};

} // namespace app
