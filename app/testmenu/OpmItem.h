// The menu items that carry no value: plain, cursor, exit, link, title and guide lines.
#pragma once

#include <cstdint>
#include <string>

#include "testmenu/OpmTest.h"

class OpmDraw;
class OpmMenu;

// Item kind numbers by which pages tell item classes apart.
namespace opm_kind {
constexpr std::uint32_t kPlain = 0, kCursor = 2, kExit = 3, kGuide = 4, kLink = 6, kString = 7, kTitle = 8,
                        kToggle = 9;
}
namespace opm_align {
constexpr std::uint32_t kLeft = 0, kCentre = 1, kRight = 2, kCentre2 = 3;
}

class OpmItem {
public:
    OpmItem(std::string name, std::wstring label);
    OpmItem(std::string name, std::uint32_t labelId);
    virtual ~OpmItem() = default;
    OpmItem(const OpmItem&) = delete;
    OpmItem& operator=(const OpmItem&) = delete;

    virtual void onTick(std::uint32_t word);
    virtual OpmPosition onRender(OpmPosition position);
    virtual void setName(const std::string& name) { name_ = name; }
    virtual void setKind(std::uint32_t kind) { kind_ = kind; }
    virtual void setLabel(std::uint32_t id);
    virtual void setLabel(const std::wstring& label) { label_ = label; }
    virtual void setLabel(const std::string& label);
    virtual void convertText(std::wstring& out, const std::string& text);
    virtual void loadText(std::wstring& out, std::uint32_t id);
    virtual void setAlign(std::uint32_t align) { align_ = align; }
    virtual void setDrawParam(std::uint32_t param) { drawParam_ = param; }
    virtual std::uint32_t setVisible(std::uint32_t visible);
    virtual std::uint32_t setDisabled(std::uint32_t disabled);
    virtual void setColor(std::uint32_t color) { color_ = color; }
    virtual void setDisabledColor(std::uint32_t color) { disabledColor_ = color; }
    virtual const std::string& getName() const { return name_; }
    virtual std::wstring getDisplayText() const { return label_; }
    virtual std::uint32_t getKind() const { return kind_; }
    virtual std::uint32_t getAlign() const { return align_; }
    virtual bool isVisible() const { return visible_ != 0; }
    virtual bool isDisabled() const { return disabled_ != 0; }
    virtual bool isSelectable() const { return selectable_ != 0; }
    virtual std::uint32_t getDrawParam() const { return drawParam_; }
    virtual std::uint32_t getColor() const { return color_; }
    virtual std::uint32_t getDisabledColor() const { return disabledColor_; }

    const std::wstring& getLabel() const { return label_; }
    OpmMenu* getMenu() const { return menu_; }
    void setMenu(OpmMenu* menu) { menu_ = menu; }

protected:
    // The drawing object through menu and root; null (reported under `where`) when one is missing.
    OpmDraw* drawTarget(const char* where) const;
    OpmTest* root(const char* where) const;
    std::uint32_t currentColor() const { return disabled_ ? disabledColor_ : color_; }
    // One piece of text at the position with this item's colour and draw parameter.
    void drawPiece(OpmDraw* draw, OpmPosition at, const std::wstring& text, std::uint32_t align) const;

    std::string name_;
    OpmMenu* menu_ = nullptr;
    std::uint32_t kind_ = opm_kind::kPlain;
    std::wstring label_;
    std::uint32_t align_ = 0;
    std::uint32_t visible_ = 1;
    std::uint32_t disabled_ = 0;
    std::uint32_t selectable_ = 0;
    std::uint32_t drawParam_ = 0;
    std::uint32_t color_ = 0xFFFFFFFF;
    std::uint32_t disabledColor_ = 0x808080FF; // alpha 0x80, blue 0xFF: the library's own default
};

// A line the cursor can stop on.
class OpmCursorItem : public OpmItem {
public:
    OpmCursorItem(std::string name, std::wstring label);
    OpmCursorItem(std::string name, std::uint32_t labelId);

    void onTick(std::uint32_t word) override;
    OpmPosition onRender(OpmPosition position) override;
    void setLabel(std::uint32_t id) override;
    void setLabel(const std::wstring& label) override;
    void setLabel(const std::string& label) override;
    std::uint32_t setVisible(std::uint32_t visible) override;
    std::uint32_t setDisabled(std::uint32_t disabled) override;
    std::wstring getDisplayText() const override { return display_; }
    bool isSelectable() const override { return selectable_ != 0; }

    virtual void onDecide() {}
    virtual void cursorUp();
    virtual void cursorDown();
    virtual void setChanged(std::uint32_t changed) { changed_ = changed; }
    virtual bool isChanged() const { return changed_ != 0; }

    bool isUnderCursor() const { return underCursor_ != 0; }

protected:
    // The cursor mark and the label part of a line: "->" at x (nothing when not under the
    // cursor) and the text at x + 2 when left-aligned, otherwise "->"/"  " and the text in one piece.
    void drawWithMark(OpmDraw* draw, OpmPosition at, const std::wstring& text, std::uint32_t align) const;

    std::uint32_t underCursor_ = 0;
    std::wstring display_; // the display copy of the label
    std::uint32_t changed_ = 0;
};

class OpmExitItem : public OpmCursorItem {
public:
    OpmExitItem(std::string name, std::uint32_t labelId);
    void onDecide() override;
};

// Pushes its target; without one it works as an exit.
class OpmLinkItem : public OpmCursorItem {
public:
    OpmLinkItem(std::string name, std::uint32_t labelId, OpmMenu* target);
    void onDecide() override;
    virtual void setTarget(OpmMenu* target) { target_ = target; }
    virtual OpmMenu* getTarget() const { return target_; }

private:
    OpmMenu* target_;
};

// The page title: two rows, or three with a subtitle.
class OpmTitleItem : public OpmItem {
public:
    OpmTitleItem(std::string name, std::wstring label);
    OpmTitleItem(std::string name, std::uint32_t labelId);
    OpmPosition onRender(OpmPosition position) override;
    virtual const std::wstring& getSubtitle() const { return subtitle_; }
    virtual void setSubtitle(std::uint32_t id);
    virtual void setSubtitle(const std::wstring& text) { subtitle_ = text; }
    virtual void setSubtitle(const std::string& text);

private:
    std::wstring subtitle_;
};

// The guide lines at the foot of a page; with the exit-on-decide flag any decide press leaves the page.
class OpmGuideItem : public OpmItem {
public:
    OpmGuideItem(std::string name, std::wstring label, std::uint32_t exitOnTest);
    OpmGuideItem(std::string name, std::uint32_t labelId, std::uint32_t exitOnTest);
    OpmGuideItem(std::string name, std::uint32_t labelId, std::uint32_t secondId, std::uint32_t exitOnTest);
    void onTick(std::uint32_t word) override;
    OpmPosition onRender(OpmPosition position) override;
    virtual bool isExitOnTest() const { return exitOnTest_ != 0; }
    virtual void setExitOnTest(std::uint32_t flag) { exitOnTest_ = flag; }
    virtual void setSecondText(std::uint32_t id);
    virtual void setSecondText(const std::wstring& text) { second_ = text; }
    virtual void setSecondText(const std::string& text);
    virtual const std::wstring& getSecondText() const { return second_; }

private:
    std::uint32_t exitOnTest_;
    std::wstring second_;
};
