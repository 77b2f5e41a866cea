// A test-menu page: an ordered list of items with a cursor, ticked and drawn by the root.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testmenu/OpmTest.h"

class OpmItem;

// Holds its items without owning them: whoever created an item deletes it.
class OpmMenu {
public:
    OpmMenu() = default;
    virtual ~OpmMenu() = default;
    OpmMenu(const OpmMenu&) = delete;
    OpmMenu& operator=(const OpmMenu&) = delete;

    virtual void onTick(std::uint32_t word);
    virtual void onEnter();
    virtual void onExit() {}
    virtual void onCoExit() {}
    virtual OpmPosition onRender(OpmPosition position);
    virtual void convertText(std::wstring& out, const std::string& text);
    virtual void loadText(std::wstring& out, std::uint32_t id);

    std::int32_t addItem(OpmItem* item) { return insertItem(std::int32_t(items_.size()), item); }
    std::int32_t insertItem(std::int32_t index, OpmItem* item);
    std::int32_t removeItem(std::int32_t index);
    std::int32_t countSelectable() const;
    std::int32_t setCursorIndex(std::int32_t n);
    std::int32_t moveCursor(std::int32_t d);

    std::int32_t getCursorIndex() const { return cursor_; }
    // Puts the cursor on an item by its index, selectable or not (-1: none).
    void setCursorAt(std::int32_t index) { cursor_ = index >= 0 && index < getItemCount() ? index : -1; }
    std::int32_t getItemCount() const { return std::int32_t(items_.size()); }
    OpmItem* getItem(std::int32_t i) const
    {
        return i >= 0 && i < getItemCount() ? items_[std::size_t(i)] : nullptr;
    }
    OpmTest* getOwner() const { return owner_; }
    void setOwner(OpmTest* owner) { owner_ = owner; }

private:
    bool selectableAt(std::int32_t i) const;

    OpmTest* owner_ = nullptr;
    std::int32_t cursor_ = -1;
    std::vector<OpmItem*> items_;
};
