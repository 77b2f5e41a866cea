// Text console grid: line feeds, carriage returns, wrapping and scrolling.
#include "com/ConsoleBase.h"

#include "com/Assert.h"

#include <cstring>

namespace mb {

// Draws text into a caller's byte grid. write walks the bytes and keeps a cursor that lasts from
// call to call; a line feed or a filled row goes through newLine, which scrolls once the last row
// is passed. Between characters the cursor stays inside the grid, so each store lands in the
// buffer.
ConsoleBase::ConsoleBase(uint32_t width, uint32_t height, char* vram, const RefPtr<PrintBase>& printer)
    : m_width(width), m_height(height), m_printer(printer), m_size(width * height), m_vram(vram)
{
    MB_ASSERT(vram != 0);
    std::memset(m_vram, 0, m_size);
}

void ConsoleBase::scroll()
{
    std::memmove(m_vram, m_vram + m_width, m_size - m_width);
    std::memset(m_vram + m_size - m_width, 0, m_width);
}

void ConsoleBase::newLine()
{
    ++m_row;
    m_column = 0;
    if (m_row >= m_height) {
        m_row = m_height - 1;
        scroll();
    }
}

void ConsoleBase::write(const char* text)
{
    if (m_printer)
        m_printer->print(text);
    // An empty grid has no cell to write, and newLine would take 1 from a height of 0.
    if (m_width == 0 || m_height == 0)
        return;
    bool secondByte = false;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        const unsigned char b = *p;
        if (b == '\n') {
            m_vram[m_row * m_width + m_column] = 0;
            newLine();
        } else if (b == '\r') {
            m_vram[m_row * m_width + m_column] = 0;
            m_column = 0;
        } else {
            // A second byte may also be above 127; the flag keeps it from being taken as a new
            // lead byte.
            if (secondByte) {
                secondByte = false;
            } else if (b > 127) {
                secondByte = true;
                // A lead byte needs its partner on the same row: with width 10, column 7 still
                // fits, while column 8 gives 10 >= 10 and wraps first.
                if (m_column + 2 >= m_width)
                    newLine();
            }
            m_vram[m_row * m_width + m_column] = static_cast<char>(b);
            if (++m_column >= m_width)
                newLine();
        }
    }
}

}  // namespace mb
