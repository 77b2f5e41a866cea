// One read-only bookkeeping page: a numbered title, rows of label and value from a row source, and a guide.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testmenu/OpmItem.h"
#include "testmenu/OpmMenu.h"
#include "testmenu/OpmStringItem.h"

namespace OpmBookkeepingMenu {

class PageMenu : public OpmMenu {
public:
    // Where a page takes its row values from: the game writes one per kind of page.
    class Abstract {
    public:
        virtual ~Abstract() { text_.clear(); }
        virtual void onEnter() {}
        virtual void onExit() {}
        virtual const std::wstring& getRowText(const std::string& rowName)
        {
            (void)rowName;
            return text_;
        }

    protected:
        std::wstring text_;
    };

    explicit PageMenu(Abstract* source);
    ~PageMenu() override;

    void onEnter() override;
    void onExit() override;

    virtual void setPageNumbers(std::uint32_t current, std::uint32_t total);
    virtual void setCurrentPage(std::uint32_t current) { setPageNumbers(current, total_); }
    virtual void setTotalPages(std::uint32_t total) { setPageNumbers(current_, total); }
    // Rows go between the title and the guide, in the order added; the page owns them.
    virtual void addRow(const std::string& name, const OpmText& label, const OpmText& value);

    OpmTitleItem& title() { return title_; }
    OpmGuideItem& guide() { return guide_; }
    const std::vector<OpmStringItem*>& rows() const { return rows_; }

protected:
    void setSource(Abstract* source) { source_ = source; }

private:
    std::uint32_t current_ = 0;
    std::uint32_t total_ = 0;
    std::uint32_t insertAt_ = 1;
    std::vector<OpmStringItem*> rows_;
    Abstract* source_;
    OpmTitleItem title_;
    OpmGuideItem guide_;
};

} // namespace OpmBookkeepingMenu
