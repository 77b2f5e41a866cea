// The menu's tick (hooks, then every item with the cursor bit), drawing pass and cursor arithmetic.
#include "testmenu/OpmMenu.h"

#include "testmenu/OpmError.h"
#include "testmenu/OpmItem.h"
#include "testmenu/OpmLocale.h"

// Runs a page: a tick goes to the hooks and then to the items in list order, and a drawing pass
// threads one position through them. cursor_ is an index into items_, or -1 for none, while
// setCursorIndex and moveCursor count only selectable items and convert the result to such an
// index. Cursor items call moveCursor back from within the tick.
void OpmMenu::onTick(std::uint32_t word)
{
    std::int32_t cursor = cursor_;
    if (word & opm_bit::kCoExit)
        onCoExit();
    if (word & opm_bit::kExit)
        onExit();
    if (word & opm_bit::kEnter) {
        onEnter();
        // The default onEnter moves the cursor, so the index read above is refreshed; otherwise
        // the entering tick would give the cursor bit to the old item.
        cursor = cursor_;
    }
    // Cursor moves made by items during this pass reach the cursor bit at the next tick.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        OpmItem* item = items_[i];
        if (item == nullptr) {
            opmErrorPrint(opm_level::kError, "OpmMenu::onTick", "\"Error - Don't set Item\\n\"");
            return;
        }
        item->onTick(std::int32_t(i) == cursor ? word | opm_bit::kUnderCursor : word);
    }
}

void OpmMenu::onEnter() { setCursorIndex(-1); }

OpmPosition OpmMenu::onRender(OpmPosition position)
{
    for (OpmItem* item : items_)
        if (item != nullptr)
            position = item->onRender(position);
    return position;
}

void OpmMenu::convertText(std::wstring& out, const std::string& text) { out = OpmLocale::convert(text); }

void OpmMenu::loadText(std::wstring& out, std::uint32_t id) { out = OpmLocale::load(id); }

std::int32_t OpmMenu::insertItem(std::int32_t index, OpmItem* item)
{
    if (item == nullptr)
        return -1;
    if (index < 0)
        index = 0;
    if (index > getItemCount())
        index = getItemCount();
    items_.insert(items_.begin() + index, item);
    item->setMenu(this);
    return index;
}

std::int32_t OpmMenu::removeItem(std::int32_t index)
{
    if (items_.empty())
        return -1;
    if (index < 0)
        index = 0;
    if (index > getItemCount() - 1)
        index = getItemCount() - 1;
    items_.erase(items_.begin() + index);
    // Keeps the cursor on the same item: at 3, it drops to 2 when index 1 is removed. Removing the
    // item under the cursor leaves it on the following item, or at -1 when none follows.
    if (cursor_ > index)
        cursor_ -= 1;
    if (cursor_ >= getItemCount())
        cursor_ = -1;
    return index;
}

bool OpmMenu::selectableAt(std::int32_t i) const
{
    const OpmItem* item = getItem(i);
    return item != nullptr && item->isSelectable();
}

std::int32_t OpmMenu::countSelectable() const
{
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < getItemCount(); ++i)
        n += selectableAt(i) ? 1 : 0;
    return n;
}

std::int32_t OpmMenu::setCursorIndex(std::int32_t n)
{
    const std::int32_t count = countSelectable();
    if (count == 0)
        return cursor_;
    // Negative numbers wrap too: with four selectable items -1 becomes 3, so onEnter lands on the
    // last one.
    n = ((n % count) + count) % count;
    for (std::int32_t i = 0; i < getItemCount(); ++i) {
        if (!selectableAt(i))
            continue;
        if (n-- == 0) {
            cursor_ = i;
            break;
        }
    }
    return cursor_;
}

std::int32_t OpmMenu::moveCursor(std::int32_t d)
{
    const std::int32_t count = countSelectable();
    if (count == 0 || d == 0)
        return cursor_;
    // A backward move is walked forward around the list: with four selectable items, -1 becomes
    // three steps.
    std::int32_t steps = ((d % count) + count) % count;
    // Standing on an unselectable item counts as standing on the next selectable one.
    if (!selectableAt(cursor_))
        steps += 1;
    std::int32_t pos = cursor_;
    const std::int32_t n = getItemCount();
    // The loop ends because at least one item is selectable. From a cursor of -1 the first index
    // tried is 0.
    while (steps > 0) {
        pos = (pos + 1) % n;
        if (selectableAt(pos))
            --steps;
    }
    cursor_ = pos;
    return cursor_;
}
