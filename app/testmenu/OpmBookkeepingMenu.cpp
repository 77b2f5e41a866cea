// Bookkeeping page: rows filled from the row source each time the page is shown.
#include "testmenu/OpmBookkeepingMenu.h"

#include "testmenu/OpmError.h"

namespace OpmBookkeepingMenu {

// Shows a bookkeeping page whose title and guide are members and whose rows are heap items placed
// between them. addRow() builds the rows, and each onEnter() asks the source for their values by
// row name. The source is borrowed and can be null, which is logged.
PageMenu::PageMenu(Abstract* source)
    : source_(source), title_("TITLE_ITEM", std::wstring(L"BOOKKEEPING    ")),
      guide_("GUIDE_ITEM", std::wstring(L"PRESS TEST BUTTON TO EXIT"), 1)
{
    addItem(&title_);
    insertAt_ = 1;
    addItem(&guide_);
}

// Each row leaves the item list before it is deleted, so the list holds no pointer to a freed row.
// The index is searched for, as rows_ does not record it.
PageMenu::~PageMenu()
{
    for (std::size_t i = rows_.size(); i-- > 0;) {
        for (std::int32_t k = 0; k < getItemCount(); ++k) {
            if (getItem(k) == rows_[i]) {
                removeItem(k);
                break;
            }
        }
        delete rows_[i];
    }
}

void PageMenu::onEnter()
{
    opmErrorPrint(opm_level::kTrace, "OpmBookkeepingMenu::PageMenu::onEnter", "\"\\n\"");
    if (source_ == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmBookkeepingMenu::PageMenu::onEnter", "\"Error - Don't set Implement\\n\"");
        OpmMenu::onEnter();
        return;
    }
    // The source is told first, so it can prepare the values that the loop then asks for.
    source_->onEnter();
    for (OpmStringItem* row : rows_) {
        if (row == nullptr) {
            opmErrorPrint(opm_level::kError, "OpmBookkeepingMenu::PageMenu::onEnter", "\"Error - Don't set Item\\n\"");
            continue;
        }
        row->setValue(source_->getRowText(row->getName()));
    }
    setCursorIndex(-1);
}

void PageMenu::onExit()
{
    opmErrorPrint(opm_level::kTrace, "OpmBookkeepingMenu::PageMenu::onExit", "\"\\n\"");
    if (source_ == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmBookkeepingMenu::PageMenu::onExit", "\"Don't set Implement\\n\"");
        return;
    }
    source_->onExit();
}

// The last page offers EXIT, the others NEXT: page 2 of 3 reads "BOOKKEEPING 2/3". An unchanged
// pair returns early and leaves the labels alone.
void PageMenu::setPageNumbers(std::uint32_t current, std::uint32_t total)
{
    if (current == current_ && total == total_)
        return;
    current_ = current;
    total_ = total;
    title_.setLabel(L"BOOKKEEPING " + std::to_wstring(current) + L"/" + std::to_wstring(total));
    guide_.setLabel(std::wstring(current == total ? L"PRESS TEST BUTTON TO EXIT" : L"PRESS TEST BUTTON TO NEXT"));
}

void PageMenu::addRow(const std::string& name, const OpmText& label, const OpmText& value)
{
    auto* row = new OpmStringItem(name, label, value);
    rows_.push_back(row);
    row->setVisible(1);
    // The first row goes in at index 1, the next at 2, and the guide moves down each time.
    insertItem(std::int32_t(insertAt_), row);
    insertAt_ += 1;
    row->setAlign(opm_align::kCentre2);
    setCursorIndex(-1);
}

} // namespace OpmBookkeepingMenu
