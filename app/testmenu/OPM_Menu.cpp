// The game's page base: the adders keep EXIT last among the ordinary items and the guide on a fixed row.
#include "testmenu/OPM_Menu.h"

#include "testmenu/OPM_Cabinet.h"
#include "testmenu/OPM_SetValueItem.h"
#include "testmenu/OpmLocale.h"

namespace app {

namespace {
// Builds a menu page from items that it creates, lists and deletes. The adders make an item,
// record it in the list for its type and place it in front of EXIT, while a guide goes to the very
// end after blanks have padded the page. The typed lists own the items and the base menu only
// arranges them; the title and EXIT are members and are not in those lists. A removal therefore
// takes the item out of the menu first and then deletes it through its list.
constexpr const char* kBlank = "BLANK_FOR_GUIDE";
constexpr std::int32_t kGuideRow = 32; // items before the guide
} // namespace

OPM_Menu::OPM_Menu(OPM_Cabinet& cabinet) : cabinet_(cabinet), title_("TITLE", 102), exit_("EXIT", 103)
{
    exit_.setDisabledColor(opm_color::kGrey);
    // The title takes index 0 and EXIT index 1. Both must be in before any adder runs, because the
    // adders look EXIT up to find their place.
    addItem(&title_);
    addItem(&exit_);
}

OPM_Menu::~OPM_Menu()
{
    // Each list holds another pointer type, so a generic lambda serves all seven. The base
    // destructor runs after this and must not touch the items any more.
    auto release = [](auto& list) {
        for (auto* item : list)
            delete item;
        list.clear();
    };
    release(links_);
    release(toggles_);
    release(strings_);
    release(cursorStrings_);
    release(guides_);
    release(setValues_);
    release(toggleValues_);
}

void OPM_Menu::onEnter()
{
    OpmMenu::onEnter();
    // A page that wants another lamp pattern has to set it after calling this method, as the LAST
    // GAME page does.
    cabinet_.setGuidePattern(2);
    setCursorIndex(-1);
}

void OPM_Menu::onCoExit()
{
    OpmMenu::onCoExit();
    cabinet_.setGuidePattern(2); // a closed child page may have changed the lamps
}

std::wstring OPM_Menu::getText(std::uint32_t id) { return OpmLocale::load(id); }

// Inserting at EXIT's index pushes EXIT down by one: the first item lands at 1 and EXIT moves to
// 2. Without an EXIT the item is appended. No other item may be named EXIT, or it could be taken
// for the mark.
std::int32_t OPM_Menu::placeBeforeExit(OpmItem* item)
{
    const std::int32_t at = findItem("EXIT");
    return at >= 0 ? insertItem(at, item) : addItem(item);
}

// These are defaults: a page may change them after adding, as the LAST GAME rows do with their
// value column of 20.
template <class T>
void OPM_Menu::applyCommon(T* item)
{
    item->setAlign(0);
    item->setValueColumn(30);
    item->setValueAlign(0);
    item->setDisabledColor(opm_color::kGrey);
}

// Links have no value part, so only the disabled colour is set. The target menu is not deleted by
// this class, neither on removal nor at the end.
std::int32_t OPM_Menu::addLinkItem(const std::string& name, std::uint32_t labelId, OpmMenu* target)
{
    auto* item = new OpmLinkItem(name, labelId, target);
    item->setDisabledColor(opm_color::kGrey);
    links_.push_back(item);
    return placeBeforeExit(item);
}

std::int32_t OPM_Menu::addToggleItem(const std::string& name, std::uint32_t labelId, std::int32_t index,
                                     const std::vector<std::wstring>& choices)
{
    auto* item = new OpmToggleItem(name, labelId, index, choices);
    applyCommon(item);
    toggles_.push_back(item);
    return placeBeforeExit(item);
}

std::int32_t OPM_Menu::addStringItem(const std::string& name, const std::wstring& label, const std::wstring& value)
{
    auto* item = new OpmStringItem(name, label, value);
    applyCommon(item);
    strings_.push_back(item);
    return placeBeforeExit(item);
}

std::int32_t OPM_Menu::addStringItemById(const std::string& name, std::uint32_t labelId, const std::wstring& value)
{
    auto* item = new OpmStringItem(name, labelId, value);
    applyCommon(item);
    strings_.push_back(item);
    return placeBeforeExit(item);
}

std::int32_t OPM_Menu::addCursorStringItem(const std::string& name, const std::wstring& label,
                                           const std::wstring& value)
{
    auto* item = new OpmCursorStringItem(name, label, value);
    applyCommon(item);
    cursorStrings_.push_back(item);
    return placeBeforeExit(item);
}

std::int32_t OPM_Menu::addCursorStringItemById(const std::string& name, std::uint32_t labelId,
                                               const std::wstring& value)
{
    auto* item = new OpmCursorStringItem(name, labelId, value);
    applyCommon(item);
    cursorStrings_.push_back(item);
    return placeBeforeExit(item);
}

std::int32_t OPM_Menu::addSetValueItem(const std::string& name, std::uint32_t labelId)
{
    auto* item = new OPM_SetValueItem(name, labelId);
    applyCommon(item);
    setValues_.push_back(item);
    return placeBeforeExit(item);
}

std::int32_t OPM_Menu::addToggleValueItem(const std::string& name, std::uint32_t labelId, std::int32_t index,
                                          const std::vector<std::wstring>& choices)
{
    auto* item = new OPM_ToggleValueItem(name, labelId, index, choices);
    applyCommon(item);
    toggleValues_.push_back(item);
    return placeBeforeExit(item);
}

std::int32_t OPM_Menu::addGuideItem(const std::string& name, std::uint32_t firstId, std::uint32_t secondId,
                                    std::uint32_t exitOnTest)
{
    // The blanks must come first so that the guide lands on index 32. A page that already has 32
    // items or more gets none, and its guide simply follows the last item.
    fillBlanksToGuide();
    auto* item = new OpmGuideItem(name, firstId, secondId, exitOnTest);
    item->setKind(opm_kind::kGuide);
    item->setDisabledColor(opm_color::kGrey);
    guides_.push_back(item);
    // Appended and not placed before EXIT, which keeps the guide behind EXIT and the blanks.
    return addItem(item);
}

// The number of arguments picks the overload: two numbers after the name mean one text and the
// exit flag, three mean two texts and the flag.
std::int32_t OPM_Menu::addGuideItem(const std::string& name, std::uint32_t textId, std::uint32_t exitOnTest)
{
    fillBlanksToGuide();
    auto* item = new OpmGuideItem(name, textId, exitOnTest);
    item->setKind(opm_kind::kGuide);
    item->setDisabledColor(opm_color::kGrey);
    guides_.push_back(item);
    return addItem(item);
}

namespace {
// The caller must put the result into strings_, or nobody deletes it. The blanks all carry one
// name, so a search by name finds the first of them.
template <class T>
T* newBlank()
{
    auto* item = new T(kBlank, std::wstring(), std::wstring());
    item->setAlign(0);
    item->setValueColumn(30);
    item->setValueAlign(0);
    item->setDisabledColor(opm_color::kGrey);
    return item;
}
} // namespace

void OPM_Menu::fillBlanksToGuide()
{
    // A page with only its title and EXIT gets 30 blanks, all of them behind EXIT.
    for (std::int32_t n = getItemCount(); n < kGuideRow; ++n) {
        OpmStringItem* blank = newBlank<OpmStringItem>();
        strings_.push_back(blank);
        addItem(blank);
    }
}

void OPM_Menu::removeLinkItem(const std::string& name)
{
    const std::int32_t at = findItem(name);
    // An unknown name, or one whose first holder is not a link, changes nothing.
    if (at < 0 || getItem(at)->getKind() != opm_kind::kLink)
        return;
    // Taken out of the menu before the delete, so that the menu does not keep a pointer to a freed
    // item.
    removeItem(at);
    for (auto it = links_.begin(); it != links_.end(); ++it) {
        if ((*it)->getName() == name) {
            delete *it;
            links_.erase(it);
            break;
        }
    }
}

void OPM_Menu::removeStringItem(const std::string& name)
{
    const std::int32_t at = findItem(name);
    if (at < 0 || getItem(at)->getKind() != opm_kind::kString)
        return;
    // The pointer is kept before the removal because names repeat among blanks; a match by name in
    // strings_ could delete one that the menu still shows.
    OpmItem* removed = getItem(at);
    removeItem(at);
    for (auto it = strings_.begin(); it != strings_.end(); ++it) {
        if (*it == removed) {
            delete *it;
            strings_.erase(it);
            break;
        }
    }
}

// Takes away a single blank, the first on the page, which moves a guide behind it up by one. A
// page can so make up for a row it adds before EXIT and keep the guide in place.
void OPM_Menu::removeBlankBeforeGuide(const std::string& guideName)
{
    const std::int32_t at = findItem(guideName);
    if (at >= 0 && getItem(at)->getKind() == opm_kind::kGuide)
        removeStringItem(kBlank);
}

void OPM_Menu::insertBlankBeforeGuide(const std::string& guideName)
{
    const std::int32_t at = findItem(guideName);
    if (at < 0 || getItem(at)->getKind() != opm_kind::kGuide)
        return;
    OpmStringItem* blank = newBlank<OpmStringItem>();
    strings_.push_back(blank);
    // The blank takes the guide's index and pushes it down: a guide at 32 moves to 33.
    insertItem(at, blank);
}

std::int32_t OPM_Menu::findItem(const std::string& name) const
{
    // The first match wins when names repeat, and empty slots are skipped.
    for (std::int32_t i = 0; i < getItemCount(); ++i)
        if (getItem(i) && getItem(i)->getName() == name)
            return i;
    return -1;
}

// The result is a position in links_, not in the menu, so it must not be passed to getItem or
// removeItem.
std::int32_t OPM_Menu::findLinkItem(const std::string& name) const
{
    for (std::size_t i = 0; i < links_.size(); ++i)
        if (links_[i]->getName() == name)
            return std::int32_t(i);
    return -1;
}

// Likewise a position in strings_, where the padding blanks are counted too.
std::int32_t OPM_Menu::findStringItem(const std::string& name) const
{
    for (std::size_t i = 0; i < strings_.size(); ++i)
        if (strings_[i]->getName() == name)
            return std::int32_t(i);
    return -1;
}

} // namespace app
