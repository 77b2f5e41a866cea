// A menu without a screen of its own that pushes its pages one after another.
#pragma once

#include <vector>

#include "testmenu/OpmMenu.h"

// Does not own its pages.
class OpmContinuousMenu : public OpmMenu {
public:
    void onEnter() override;
    void onCoExit() override;
    virtual bool addPageMenu(OpmMenu* menu);

    std::size_t getPageCount() const { return pages_.size(); }

private:
    std::uint32_t next_ = 0;
    std::vector<OpmMenu*> pages_;
};
