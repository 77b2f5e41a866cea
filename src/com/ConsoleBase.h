// Scrolling character grid over a caller-owned text buffer.
#pragma once

#include "com/RefBase.h"

#include <cstdint>

namespace mb {

// Receives each text a console writes (no console in this system has one).
class PrintBase : public RefBase {
public:
    virtual void print(const char* text) = 0;
};

class ConsoleBase : public RefBase {
public:
    // vram holds width * height bytes; row r, column c is byte r * width + c.
    ConsoleBase(uint32_t width, uint32_t height, char* vram, const RefPtr<PrintBase>& printer);

    // Puts a zero-terminated Shift-JIS text on the grid; a double-byte
    // character is never split across rows.
    void write(const char* text);

    uint32_t width() const { return m_width; }
    uint32_t height() const { return m_height; }
    uint32_t cursorColumn() const { return m_column; }
    uint32_t cursorRow() const { return m_row; }

private:
    void newLine();
    void scroll();

    uint32_t m_width;
    uint32_t m_height;
    RefPtr<PrintBase> m_printer;
    uint32_t m_column = 0;
    uint32_t m_row = 0;
    uint32_t m_size;
    char* m_vram;
};

}  // namespace mb
