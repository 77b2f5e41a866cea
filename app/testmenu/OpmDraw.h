// The menu library's drawing interface: the cell grid's geometry and empty drawing operations.
#pragma once

#include <cstdint>
#include <string>

#include "testmenu/OpmTest.h"

// Width, height and cell sizes are stored unrotated; the getters and the cell setters exchange
// them while the rotated flag is set. Colours are 0xAARRGGBB.
class OpmDraw {
public:
    // The result goes to *out; a null out is logged and nothing is written. Tags are handled in
    // pairs, and the blink flag decides whether the enclosed text is blanked.
    virtual void getTextString(std::wstring* out, const std::wstring& source, const std::wstring& tag,
                               const std::wstring& replacement);
    virtual void getTextString(std::string* out, const std::string& source, const std::string& tag,
                               const std::string& replacement);
    // Returns a changed copy with only the column adjusted; the row is kept.
    virtual OpmPosition alignText(OpmPosition position, const std::wstring& text, std::uint32_t align);
    virtual OpmPosition alignText(OpmPosition position, const std::string& text, std::uint32_t align);
    virtual ~OpmDraw() = default;
    virtual void setOrientation(std::uint32_t rotated, std::uint32_t width, std::uint32_t height);
    // Keeps the stored size and recomputes the cells for the new flag.
    virtual void setOrientation(std::uint32_t rotated);
    virtual void resetOrientation();
    virtual void flush() {} // the ninth operation: nothing in either class
    // This and the other drawing calls do nothing here, so a class that draws has to override
    // them.
    virtual void drawText(OpmPosition position, const std::wstring& text, std::uint32_t color, std::uint32_t align,
                          std::uint32_t drawParam);
    virtual void drawTextAt(std::int32_t x, std::int32_t y, std::uint32_t color, const std::wstring& text);
    virtual void drawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color);
    virtual void drawTextBox(OpmPosition position, const std::wstring& text, std::uint32_t color);
    virtual void drawRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, std::uint32_t color);
    // Takes effect at the next getTextString(); toggling it between frames makes tagged text
    // blink.
    virtual void setBlink(std::uint32_t blink) { blink_ = blink; }
    // Sets the flag alone. The stored cell sizes are not recomputed, so the getters simply
    // exchange them; setOrientation() does both.
    virtual void setRotated(std::uint32_t rotated) { rotated_ = rotated; }
    virtual void setCellWidth(std::uint32_t w);
    virtual void setCellHeight(std::uint32_t h);
    // Takes the unrotated width, also while the flag is set, and recomputes both cell sizes.
    virtual void setWidth(std::uint32_t w);
    virtual void setHeight(std::uint32_t h);
    virtual void setScreenSize(std::uint32_t w, std::uint32_t h);
    virtual void setColumns(std::uint32_t n);
    virtual void setRows(std::uint32_t n);
    virtual bool isBlink() const { return blink_ != 0; }
    virtual bool isRotated() const { return rotated_ != 0; }
    // Mirrors setCellWidth(), which picks its field by the same flag.
    virtual std::uint32_t getCellWidth() const { return rotated_ ? cellHeight_ : cellWidth_; }
    virtual std::uint32_t getCellHeight() const { return rotated_ ? cellWidth_ : cellHeight_; }
    virtual std::uint32_t getWidth() const { return rotated_ ? height_ : width_; }
    virtual std::uint32_t getHeight() const { return rotated_ ? width_ : height_; }
    // Columns and rows are not exchanged by rotation, so a page keeps its layout in either
    // orientation.
    virtual std::uint32_t getColumns() const { return columns_; }
    virtual std::uint32_t getRows() const { return rows_; }
    // Gives the left edge of the column in pixels, including the margin that centres the grid.
    virtual std::uint32_t columnToX(std::uint32_t column) const;
    virtual std::uint32_t rowToY(std::uint32_t row) const;

protected:
    std::uint32_t blink_ = 0;
    std::uint32_t width_ = 1;
    std::uint32_t height_ = 1;
    // setOrientation() replaces only a count of 0, so this 1 stays until a setter or derived class
    // changes it.
    std::uint32_t columns_ = 1;
    std::uint32_t rows_ = 1;
    std::uint32_t cellWidth_ = 1;
    std::uint32_t cellHeight_ = 1;
    std::uint32_t rotated_ = 0;
};
