// Preset demo entries and their selection.
#include "cabinet/DemoSikomiManager.h"

namespace app {

std::uint32_t DemoSikomiManager::addEntry(const char* text)
{
    if (count_ >= kMaxEntries)
        return kMaxEntries;
    entries_[count_] = text != nullptr ? text : "";
    return count_++;
}

void DemoSikomiManager::clearEntries()
{
    for (std::string& e : entries_)
        e.clear();
    count_ = 0;
    selection_ = 0;
}

void DemoSikomiManager::resetSelection()
{
    selection_ = 0;
    marked_ = true;
}

void DemoSikomiManager::update(bool freePlay, bool nextPressed)
{
    if (!freePlay || !nextPressed)
        return;
    selection_ = count_ == 0 || selection_ + 1 >= count_ ? 0 : selection_ + 1;
    marked_ = false;
}

} // namespace app
