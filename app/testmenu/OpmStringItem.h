// The items that show a value beside their label: text, selectable text and toggle items, and their column layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "testmenu/OpmItem.h"

// A text given as a string-table id, a wide text or a multibyte text, resolved through the locale.
struct OpmText {
    enum class Form : std::uint8_t { Id, Wide, Multibyte };
    Form form;
    std::uint32_t id = 0;
    std::wstring wide;
    std::string multibyte;
    OpmText(std::uint32_t i) : form(Form::Id), id(i) {}
    OpmText(std::wstring w) : form(Form::Wide), wide(std::move(w)) {}
    OpmText(const wchar_t* w) : form(Form::Wide), wide(w) {}
    OpmText(std::string m) : form(Form::Multibyte), multibyte(std::move(m)) {}
    OpmText(const char* m) : form(Form::Multibyte), multibyte(m) {}
    std::wstring resolve() const;
};

// Where the label and value pieces of a value line go (columns on a grid of W columns).
struct OpmValueLayout {
    enum Kind : std::uint8_t { OnePiece, TwoPieces, WholeAt };
    Kind kind = OnePiece;
    std::uint32_t labelColumn = 0;
    std::uint32_t labelAlign = 0; // 0 left, 2 right
    std::uint32_t valueColumn = 0;
    std::uint32_t valueAlign = 0;
};
// c start column, w grid columns, l line width, b value column, m value align, a item align.
OpmValueLayout opmLayoutValue(std::uint32_t c, std::uint32_t w, std::uint32_t l, std::uint32_t b, std::uint32_t m,
                              std::uint32_t a, std::uint32_t valueLength);

// The layout fields every value item carries.
struct OpmValueFields {
    std::uint32_t lineWidth = 0;
    std::uint32_t valueColumn = 0;
    std::uint32_t valueAlign = 0; // 2 right-aligned value, 0 left
};

// A line the cursor skips, such as a bookkeeping row.
class OpmStringItem : public OpmItem {
public:
    OpmStringItem(std::string name, const OpmText& label, const OpmText& value);

    OpmPosition onRender(OpmPosition position) override;
    void setLabel(std::uint32_t id) override;
    void setLabel(const std::wstring& label) override;
    void setLabel(const std::string& label) override;
    std::wstring getDisplayText() const override { return label_ + value_; }

    virtual const std::wstring& getValue() const { return value_; }
    virtual void setValueAlign(std::uint32_t align) { fields_.valueAlign = align == 2 ? 2 : 0; }
    virtual std::uint32_t getValueAlign() const { return fields_.valueAlign; }
    virtual void setValue(std::uint32_t id);
    virtual void setValue(const std::wstring& value);
    virtual void setValue(const std::string& value);
    virtual std::uint32_t getLineWidth() const { return fields_.lineWidth; }
    virtual void setLineWidth(std::uint32_t w) { fields_.lineWidth = w; }
    virtual std::uint32_t getValueColumn() const { return fields_.valueColumn; }
    virtual void setValueColumn(std::uint32_t c) { fields_.valueColumn = c; }

private:
    std::wstring value_;
    OpmValueFields fields_;
};

// A line the cursor can stop on; the game's numeric setting items derive from it.
class OpmCursorStringItem : public OpmCursorItem {
public:
    OpmCursorStringItem(std::string name, const OpmText& label, std::wstring value);

    OpmPosition onRender(OpmPosition position) override;
    void setLabel(std::uint32_t id) override;
    void setLabel(const std::wstring& label) override;
    void setLabel(const std::string& label) override;
    std::wstring getDisplayText() const override { return display_ + value_; }
    void onDecide() override {}

    virtual const std::wstring& getValue() const { return value_; }
    virtual void setValueAlign(std::uint32_t align) { fields_.valueAlign = align == 2 ? 2 : 0; }
    virtual std::uint32_t getValueAlign() const { return fields_.valueAlign; }
    virtual void setValue(std::uint32_t id);
    virtual void setValue(const std::wstring& value);
    virtual void setValue(const std::string& value);
    virtual std::uint32_t getLineWidth() const { return fields_.lineWidth; }
    virtual void setLineWidth(std::uint32_t w) { fields_.lineWidth = w; }
    virtual std::uint32_t getValueColumn() const { return fields_.valueColumn; }
    virtual void setValueColumn(std::uint32_t c) { fields_.valueColumn = c; }

private:
    std::wstring value_;
    OpmValueFields fields_;
};

// A setting whose value is one of a list of choices; decide selects the next.
class OpmToggleItem : public OpmCursorItem {
public:
    OpmToggleItem(std::string name, std::uint32_t labelId, std::int32_t index, const std::vector<std::wstring>& choices);

    OpmPosition onRender(OpmPosition position) override;
    void setLabel(std::uint32_t id) override;
    void setLabel(const std::wstring& label) override;
    void setLabel(const std::string& label) override;
    std::wstring getDisplayText() const override { return display_ + currentChoice(); }
    void onDecide() override { selectNext(); }

    virtual void selectNext();
    virtual void setIndex(std::int32_t i);
    virtual void setChoices(const std::vector<std::uint32_t>& ids);
    virtual void setChoices(const std::vector<std::wstring>& choices);
    virtual void setChoices(const std::vector<std::string>& choices);
    virtual std::int32_t getIndex() const { return index_; }
    virtual const std::vector<std::wstring>& getChoices() const { return choices_; }
    virtual void setValueAlign(std::uint32_t align) { fields_.valueAlign = align == 2 ? 2 : 0; }
    virtual std::uint32_t getValueAlign() const { return fields_.valueAlign; }
    virtual std::uint32_t getLineWidth() const { return fields_.lineWidth; }
    virtual void setLineWidth(std::uint32_t w) { fields_.lineWidth = w; }
    virtual std::uint32_t getValueColumn() const { return fields_.valueColumn; }
    virtual void setValueColumn(std::uint32_t c) { fields_.valueColumn = c; }

protected:
    std::wstring currentChoice() const;
    std::int32_t clampIndex(std::int32_t i) const;

    std::int32_t index_ = 0;
    std::uint32_t count_ = 0;
    std::vector<std::wstring> choices_;

private:
    OpmValueFields fields_;
};
