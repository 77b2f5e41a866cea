// Preset demo entries and their selection.
#include "cabinet/DemoSikomiManager.h"

#include "framework/GameObjectManager.h"
#include "framework/Screen.h"
#include "framework/screen/ObjectDemoModeMenu.h"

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
    if (freePlay && nextPressed) {
        selection_ = count_ == 0 || selection_ + 1 >= count_ ? 0 : selection_ + 1;
        marked_ = false;
    }
    GameObjectManager* objects = objectManager();
    auto* menu = objects ? dynamic_cast<ObjectDemoModeMenu*>(objects->find("ObjectDemoModeMenu")) : nullptr;
    if (menu == nullptr)
        return;
    menu->setShown(freePlay);
    if (!freePlay)
        return;
    menu->setEntryText(selection_ < count_ ? entries_[selection_].c_str() : "");
    menu->setMarked(marked_);
}

} // namespace app
