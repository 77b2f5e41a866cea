// Continuous menu: the next page is queued when the one above closes; after the last it leaves.
#include "testmenu/OpmContinuousMenu.h"

#include "testmenu/OpmError.h"

// Collects borrowed pages and shows them in order: onEnter() pushes the first, and each onCoExit()
// pushes the next or asks the test to exit. A null page is refused.
bool OpmContinuousMenu::addPageMenu(OpmMenu* menu)
{
    if (menu == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmContinuousMenu::addPageMenu", "\"Error : Don't set OpmMenu class\\n\"");
        return false;
    }
    pages_.push_back(menu);
    return true;
}

void OpmContinuousMenu::onEnter()
{
    opmErrorPrint(opm_level::kTrace, "OpmContinuousMenu::onEnter", "\"\\n\"");
    // Reset before the checks, so a second visit starts with the first page.
    next_ = 0;
    OpmTest* test = getOwner();
    if (test == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmContinuousMenu::onEnter", "\"Error : Don`t set Test\\n\"");
        return;
    }
    if (pages_.empty()) {
        test->requestExit();
        return;
    }
    next_ = 1;
    test->addMenu(pages_[0]);
}

void OpmContinuousMenu::onCoExit()
{
    opmErrorPrint(opm_level::kTrace, "OpmContinuousMenu::onCoExit", "\"\\n\"");
    OpmTest* test = getOwner();
    if (test == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmContinuousMenu::onCoExit", "\"Error : Don`t set Test\\n\"");
        return;
    }
    // next_ is the index of the page to push. With three pages, the third call finds 3 and
    // requests the exit.
    if (next_ >= pages_.size()) {
        test->requestExit();
        return;
    }
    test->addMenu(pages_[next_]);
    next_ += 1;
}
