// The value-less items: their input handling (decide, previous, next) and their rows on the grid.
#include "testmenu/OpmItem.h"

#include "testmenu/OpmDraw.h"
#include "testmenu/OpmError.h"
#include "testmenu/OpmLocale.h"
#include "testmenu/OpmMenu.h"

// Turns each tick's input word into actions, and each drawing pass into rows, for the menu's
// items. Drawing, exits and links reach the root through the menu the item was added to, so they
// need both a menu and that menu's owner; a missing one is reported to opmErrorPrint and the step
// is skipped. onRender takes the position to draw at and returns the one for the next item, which
// is how items stack down a page. Cursor items act only on ticks that carry the under-cursor bit.
OpmItem::OpmItem(std::string name, std::wstring label) : name_(std::move(name)), label_(std::move(label)) {}

// The text is read once, here, so a converter installed later doesn't fill a label that came out
// empty. During construction the call reaches OpmItem's own loadText, not an override in a derived
// class.
OpmItem::OpmItem(std::string name, std::uint32_t labelId) : name_(std::move(name)) { loadText(label_, labelId); }

void OpmItem::onTick(std::uint32_t) {}

void OpmItem::setLabel(std::uint32_t id)
{
    std::wstring text;
    loadText(text, id);
    // The qualified name switches off virtual dispatch, so a derived class's wide-text setter
    // isn't run from here. OpmCursorItem overrides all three setters, which keeps its display_ in
    // step with label_.
    OpmItem::setLabel(text);
}

void OpmItem::setLabel(const std::string& label)
{
    std::wstring text;
    convertText(text, label);
    OpmItem::setLabel(text);
}

void OpmItem::convertText(std::wstring& out, const std::string& text) { out = OpmLocale::convert(text); }

void OpmItem::loadText(std::wstring& out, std::uint32_t id) { out = OpmLocale::load(id); }

std::uint32_t OpmItem::setVisible(std::uint32_t visible)
{
    visible_ = visible;
    // The answer is whether the item can be selected, not the visibility just set. This version
    // leaves that flag alone; OpmCursorItem's override recomputes it.
    return selectable_;
}

std::uint32_t OpmItem::setDisabled(std::uint32_t disabled)
{
    disabled_ = disabled;
    return selectable_;
}

OpmTest* OpmItem::root(const char* where) const
{
    if (menu_ == nullptr) {
        opmErrorPrint(opm_level::kError, where, "\"Error - Don't set Menu\\n\"");
        return nullptr;
    }
    OpmTest* test = menu_->getOwner();
    if (test == nullptr)
        opmErrorPrint(opm_level::kError, where, "\"Error - Don't set Test\\n\"");
    return test;
}

OpmDraw* OpmItem::drawTarget(const char* where) const
{
    OpmTest* test = root(where);
    if (test == nullptr)
        return nullptr;
    OpmDraw* draw = test->getDraw();
    if (draw == nullptr)
        opmErrorPrint(opm_level::kError, where, "\"Error - Don't set Draw\\n\"");
    return draw;
}

void OpmItem::drawPiece(OpmDraw* draw, OpmPosition at, const std::wstring& text, std::uint32_t align) const
{
    draw->drawText(at, text, currentColor(), align, drawParam_);
}

OpmPosition OpmItem::onRender(OpmPosition position)
{
    if (!visible_)
        return position;
    OpmDraw* draw = drawTarget("OpmItem::onRender");
    // With no drawing object the position comes back unchanged, so the next item starts on the
    // same row.
    if (draw == nullptr)
        return position;
    drawPiece(draw, position, getDisplayText(), align_);
    return OpmPosition(position.column, position.row + 1);
}

// ---- OpmCursorItem ----------------------------------------------------------------------------

OpmCursorItem::OpmCursorItem(std::string name, std::wstring label) : OpmItem(std::move(name), std::move(label))
{
    kind_ = opm_kind::kCursor;
    // The base constructor fills only label_. Without this copy the item would draw an empty label
    // until the next setLabel, since getDisplayText returns display_.
    display_ = label_;
    selectable_ = 1;
}

OpmCursorItem::OpmCursorItem(std::string name, std::uint32_t labelId) : OpmItem(std::move(name), labelId)
{
    kind_ = opm_kind::kCursor;
    display_ = label_;
    selectable_ = 1;
}

void OpmCursorItem::setLabel(std::uint32_t id)
{
    std::wstring text;
    loadText(text, id);
    setLabel(text);
}

void OpmCursorItem::setLabel(const std::wstring& label)
{
    label_ = label;
    display_ = label;
}

void OpmCursorItem::setLabel(const std::string& label)
{
    std::wstring text;
    convertText(text, label);
    setLabel(text);
}

std::uint32_t OpmCursorItem::setVisible(std::uint32_t visible)
{
    visible_ = visible;
    // Both conditions have to hold, so hiding and then showing a disabled item leaves it
    // unselectable. The menu's cursor moves rely on this flag to skip such lines.
    selectable_ = (visible_ != 0 && disabled_ == 0) ? 1 : 0;
    return selectable_;
}

std::uint32_t OpmCursorItem::setDisabled(std::uint32_t disabled)
{
    disabled_ = disabled;
    selectable_ = (visible_ != 0 && disabled_ == 0) ? 1 : 0;
    return selectable_;
}

void OpmCursorItem::onTick(std::uint32_t word)
{
    const std::uint32_t under = (word & opm_bit::kUnderCursor) ? 1 : 0;
    // Only a change of the cursor bit refreshes the label, and it goes through the virtual
    // setLabel so that an override runs too. The local copy keeps the argument, passed by
    // reference, from being the same object as the label_ that setLabel assigns to.
    if (under != underCursor_) {
        underCursor_ = under;
        const std::wstring label = label_;
        setLabel(label);
    }
    if (!underCursor_)
        return;
    // One action per tick, with decide first: when decide and next are both set, only onDecide
    // runs.
    if (word & opm_bit::kDecide)
        onDecide();
    else if (word & opm_bit::kPrevious)
        cursorUp();
    else if (word & opm_bit::kNext)
        cursorDown();
}

void OpmCursorItem::cursorUp()
{
    if (menu_ != nullptr)
        menu_->moveCursor(-1);
}

void OpmCursorItem::cursorDown()
{
    if (menu_ != nullptr)
        menu_->moveCursor(1);
}

void OpmCursorItem::drawWithMark(OpmDraw* draw, OpmPosition at, const std::wstring& text, std::uint32_t align) const
{
    if (align == opm_align::kLeft) {
        // The text starts two columns in whether or not the mark is drawn, so it doesn't shift as
        // the cursor comes and goes. At column 5 the mark goes to 5 and the text to 7.
        if (underCursor_)
            drawPiece(draw, at, L"->", align);
        drawPiece(draw, OpmPosition(at.column + 2, at.row), text, align);
    } else {
        // Two spaces stand in for the mark to keep the string the same length, so text that is
        // placed by its length stays put.
        drawPiece(draw, at, (underCursor_ ? L"->" : L"  ") + text, align);
    }
}

OpmPosition OpmCursorItem::onRender(OpmPosition position)
{
    if (!visible_)
        return position;
    OpmDraw* draw = drawTarget("OpmCursorItem::onRender");
    if (draw == nullptr)
        return position;
    drawWithMark(draw, position, getDisplayText(), align_);
    return OpmPosition(position.column, position.row + 1);
}

// ---- Exit and link -----------------------------------------------------------------------------

OpmExitItem::OpmExitItem(std::string name, std::uint32_t labelId) : OpmCursorItem(std::move(name), labelId)
{
    kind_ = opm_kind::kExit;
}

void OpmExitItem::onDecide()
{
    if (OpmTest* test = root("OpmExitItem::onDecide"))
        test->requestExit();
}

OpmLinkItem::OpmLinkItem(std::string name, std::uint32_t labelId, OpmMenu* target)
    : OpmCursorItem(std::move(name), labelId), target_(target)
{
    kind_ = opm_kind::kLink;
}

void OpmLinkItem::onDecide()
{
    if (menu_ == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmLinkItem::onDecide", "\"onDecide() : Error - Don't set Menu\\n\"");
        return;
    }
    OpmTest* test = menu_->getOwner();
    if (test == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmLinkItem::onDecide", "\"onDecide() : Error - Don't set Test\\n\"");
        return;
    }
    if (target_ != nullptr)
        test->addMenu(target_);
    else
        test->requestExit();
}

// ---- Title ------------------------------------------------------------------------------------

OpmTitleItem::OpmTitleItem(std::string name, std::wstring label) : OpmItem(std::move(name), std::move(label))
{
    kind_ = opm_kind::kTitle;
    align_ = opm_align::kCentre2;
}

OpmTitleItem::OpmTitleItem(std::string name, std::uint32_t labelId) : OpmItem(std::move(name), labelId)
{
    kind_ = opm_kind::kTitle;
    align_ = opm_align::kCentre2;
}

void OpmTitleItem::setSubtitle(std::uint32_t id) { loadText(subtitle_, id); }

void OpmTitleItem::setSubtitle(const std::string& text) { convertText(subtitle_, text); }

OpmPosition OpmTitleItem::onRender(OpmPosition position)
{
    if (!visible_)
        return position;
    // The base draws the label and moves one row down, and the last step adds an empty row below.
    // From row 3 the next item starts at row 5, or at row 6 when a subtitle is drawn on row 4.
    OpmPosition p = OpmItem::onRender(position);
    if (!subtitle_.empty()) {
        if (OpmDraw* draw = drawTarget("OpmTitleItem::onRender")) {
            drawPiece(draw, p, subtitle_, align_);
            p.row += 1;
        }
    }
    p.row += 1;
    return p;
}

// ---- Guide ------------------------------------------------------------------------------------

OpmGuideItem::OpmGuideItem(std::string name, std::wstring label, std::uint32_t exitOnTest)
    : OpmItem(std::move(name), std::move(label)), exitOnTest_(exitOnTest)
{
    align_ = opm_align::kCentre2;
}

OpmGuideItem::OpmGuideItem(std::string name, std::uint32_t labelId, std::uint32_t exitOnTest)
    : OpmItem(std::move(name), labelId), exitOnTest_(exitOnTest)
{
    align_ = opm_align::kCentre2;
}

OpmGuideItem::OpmGuideItem(std::string name, std::uint32_t labelId, std::uint32_t secondId, std::uint32_t exitOnTest)
    : OpmItem(std::move(name), labelId), exitOnTest_(exitOnTest)
{
    align_ = opm_align::kCentre2;
    loadText(second_, secondId);
}

void OpmGuideItem::setSecondText(std::uint32_t id) { loadText(second_, id); }

void OpmGuideItem::setSecondText(const std::string& text) { convertText(second_, text); }

void OpmGuideItem::onTick(std::uint32_t word)
{
    if (menu_ == nullptr) {
        opmErrorPrint(opm_level::kError, "OpmGuideItem::onTick", "\"Error - Don't set Menu\\n\"");
        return;
    }
    // The cursor bit isn't tested, and the menu sends the same decide bit to its other items, so
    // one press can run a cursor item's onDecide and request the exit in the same pass.
    if (exitOnTest_ && (word & opm_bit::kDecide)) {
        if (OpmTest* test = menu_->getOwner())
            test->requestExit();
        else
            opmErrorPrint(opm_level::kError, "OpmGuideItem::onTick", "\"Error - Don't set Test\\n\"");
    }
}

OpmPosition OpmGuideItem::onRender(OpmPosition position)
{
    OpmDraw* draw = drawTarget("OpmGuideItem::onRender");
    if (draw == nullptr)
        return position;
    OpmPosition p(position.column, position.row + 1); // the empty row above the guide
    // A hidden guide still takes up its empty row, unlike the other items here, which return the
    // position untouched when hidden.
    if (!visible_)
        return p;
    drawPiece(draw, p, getDisplayText(), align_);
    p.row += 1;
    // From row 10 a visible guide draws its label on row 11 and returns row 12; with a second text
    // it fills row 12 as well and returns 13.
    if (!second_.empty()) {
        drawPiece(draw, p, second_, align_);
        p.row += 1;
    }
    return p;
}
