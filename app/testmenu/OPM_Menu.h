// The game's page base: title and EXIT lines, owned item lists and the adders every page builds itself with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testmenu/OpmItem.h"
#include "testmenu/OpmMenu.h"
#include "testmenu/OpmStringItem.h"

namespace app {

class OPM_Cabinet;
class OPM_SetValueItem;
class OPM_ToggleValueItem;

namespace opm_color {
constexpr std::uint32_t kWhite = 0xFFFFFFFF, kGrey = 0xFF808080, kBlack = 0xFF000000, kRed = 0xFFFF0000,
                        kCyan = 0xFF00FFFF;
}

class OPM_Menu : public OpmMenu {
public:
    explicit OPM_Menu(OPM_Cabinet& cabinet);
    ~OPM_Menu() override;

    void onEnter() override;
    void onCoExit() override;

    static std::wstring getText(std::uint32_t id);

    std::int32_t addLinkItem(const std::string& name, std::uint32_t labelId, OpmMenu* target);
    std::int32_t addToggleItem(const std::string& name, std::uint32_t labelId, std::int32_t index,
                               const std::vector<std::wstring>& choices);
    std::int32_t addStringItem(const std::string& name, const std::wstring& label, const std::wstring& value);
    std::int32_t addStringItemById(const std::string& name, std::uint32_t labelId, const std::wstring& value);
    std::int32_t addCursorStringItem(const std::string& name, const std::wstring& label, const std::wstring& value);
    std::int32_t addCursorStringItemById(const std::string& name, std::uint32_t labelId, const std::wstring& value);
    std::int32_t addSetValueItem(const std::string& name, std::uint32_t labelId);
    std::int32_t addToggleValueItem(const std::string& name, std::uint32_t labelId, std::int32_t index,
                                    const std::vector<std::wstring>& choices);
    std::int32_t addGuideItem(const std::string& name, std::uint32_t firstId, std::uint32_t secondId,
                              std::uint32_t exitOnTest);
    std::int32_t addGuideItem(const std::string& name, std::uint32_t textId, std::uint32_t exitOnTest);

    // Blank lines keep every page's guide on the same screen row (item 33).
    void fillBlanksToGuide();
    void removeLinkItem(const std::string& name);
    void removeStringItem(const std::string& name);
    void removeBlankBeforeGuide(const std::string& guideName);
    void insertBlankBeforeGuide(const std::string& guideName);

    std::int32_t findItem(const std::string& name) const;
    std::int32_t findLinkItem(const std::string& name) const;
    std::int32_t findStringItem(const std::string& name) const;
    std::int32_t getStringItemCount() const { return std::int32_t(strings_.size()); }

    OpmItem* itemNamed(const std::string& name) const { return getItem(findItem(name)); }
    OpmTitleItem& title() { return title_; }
    OpmExitItem& exitItem() { return exit_; }
    const std::vector<OpmStringItem*>& stringItems() const { return strings_; }
    OPM_Cabinet& cabinet() const { return cabinet_; }

private:
    std::int32_t placeBeforeExit(OpmItem* item);
    template <class T>
    void applyCommon(T* item);

    OPM_Cabinet& cabinet_;
    OpmTitleItem title_;
    OpmExitItem exit_;
    std::vector<OpmLinkItem*> links_;
    std::vector<OpmToggleItem*> toggles_;
    std::vector<OpmStringItem*> strings_;
    std::vector<OpmCursorStringItem*> cursorStrings_;
    std::vector<OpmGuideItem*> guides_;
    std::vector<OPM_SetValueItem*> setValues_;
    std::vector<OPM_ToggleValueItem*> toggleValues_;
};

} // namespace app
