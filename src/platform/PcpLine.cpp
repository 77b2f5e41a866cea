// PCP lines: building request lines, the field and item rules, parsing a reply into keywords and values.
#include <cstdio>
#include <cstring>

#include "Pcp_c.h"

namespace {

bool isTokenChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           (c != '\0' && std::strchr("._-:@%/\\#{}", c) != nullptr);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

enum class Field { Token, Query, Empty };

// Reads one field from i; false on a character no field may hold.
bool readField(const char* line, std::uint32_t length, std::uint32_t& i, Field& kind)
{
    while (i < length && isBlank(line[i]))
        ++i;
    kind = Field::Empty;
    if (i < length && line[i] == '?') {
        kind = Field::Query;
        ++i;
    } else if (i < length && isTokenChar(line[i])) {
        kind = Field::Token;
        while (i < length && isTokenChar(line[i]))
            ++i;
    }
    while (i < length && isBlank(line[i]))
        ++i;
    return true;
}

// The field's end: '=', '&', or a line end (consumed); 0 none, else the character ('\n' for any line end).
char fieldEnd(const char* line, std::uint32_t length, std::uint32_t& i)
{
    if (i >= length)
        return 0;
    const char c = line[i];
    if (c == '=' || c == '&') {
        ++i;
        return c;
    }
    if (c == '\n') {
        ++i;
        return '\n';
    }
    if (c == '\r') {
        ++i;
        if (i < length && line[i] == '\n')
            ++i;
        return '\n';
    }
    return 0;
}

} // namespace

extern "C" {

std::int32_t pcppCheckRecvMsg(const char* line, std::uint32_t length, int responseMode)
{
    if (line == nullptr)
        return -5;
    std::uint32_t i = 0;
    for (int item = 0;; ++item) {
        Field keyword;
        readField(line, length, i, keyword);
        if (keyword == Field::Empty)
            return -5;
        char end = fieldEnd(line, length, i);
        if (end == 0)
            return -5;
        if (keyword == Field::Query) {
            // "?" alone is how a service answers a request it does not know.
            if (end == '\n' && item == 0 && responseMode)
                return 0;
            return -5;
        }
        if (end == '=') {
            Field value;
            readField(line, length, i, value);
            if (value == Field::Empty)
                return -5;
            end = fieldEnd(line, length, i);
            if (end == 0 || end == '=')
                return -5;
            if (value == Field::Query && !(item == 0 && end == '\n'))
                return -5;
        }
        if (end == '\n')
            return 0;
    }
}

std::int32_t pcppChangeRequest(const char* line, std::uint32_t length, PcpRecvMessage* m)
{
    if (line == nullptr || m == nullptr)
        return -1;
    std::memset(m, 0, sizeof(*m));
    if (length > 256) {
        PCP_DEBUG("Buffer size error\n");
        return -1;
    }
    m->count = 1;
    std::uint8_t at = 0; // the write position is a byte, as the text is 256 bytes
    std::uint32_t i = 0;
    while (i < length) {
        const char c = line[i++];
        if (c == '&') {
            if (m->count >= 64) {
                PCP_DEBUG("Buffer size error\n");
                return -1;
            }
            m->text[at++] = '\0';
            m->keyword[m->count++] = at;
        } else if (c == '=') {
            m->text[at++] = '\0';
            m->value[m->count - 1] = at;
        } else if (c == '#') {
            while (i < length && line[i] != '#' && line[i] != '\r' && line[i] != '\n')
                ++i;
            if (i < length && line[i] == '#')
                ++i;
        } else if (c == '\n' || c == '\r') {
            m->text[at] = '\0';
            if (c == '\r' && i < length && line[i] == '\n')
                ++i;
            return std::int32_t(i);
        } else if (c == '?' || isTokenChar(c)) {
            m->text[at++] = c;
        }
    }
    m->text[at] = '\0';
    return std::int32_t(i);
}

const char* pcppGetKeyword(const PcpRecvMessage* m, std::int32_t index)
{
    if (m == nullptr || index < 0 || index >= 64 || index >= m->count) {
        PCP_DEBUG("error keywordNum over\n");
        return nullptr;
    }
    return m->text + m->keyword[index];
}

const char* pcppGetCommand(const PcpRecvMessage* m, const char* name)
{
    if (m == nullptr || name == nullptr)
        return nullptr;
    const char* answer = nullptr;
    for (std::int32_t k = 0; k < m->count && k < 64; ++k) {
        if (std::strcmp(m->text + m->keyword[k], name) != 0)
            continue;
        if (m->value[k] == 0)
            break; // a keyword without a value ends the walk
        answer = m->text + m->value[k];
    }
    return answer;
}

// Writes the pieces of an item at text (the caller checked that they fit).
static void writeItem(char* text, bool amp, const char* keyword, std::size_t k, const char* value, std::size_t v)
{
    if (amp)
        *text++ = '&';
    std::memcpy(text, keyword, k);
    text += k;
    if (value != nullptr) {
        *text++ = '=';
        std::memcpy(text, value, v);
        text += v;
    }
    std::memcpy(text, "\r\n", 3);
}

PcpSendPacket* pcppSetSendPacket(PcpSendPacket* p, const char* keyword, const char* value)
{
    if (p == nullptr || keyword == nullptr)
        return nullptr;
    std::memset(p, 0, sizeof(*p));
    const std::size_t k = std::strlen(keyword);
    if (value != nullptr) {
        const std::size_t v = std::strlen(value);
        if (k + v + 4 > 256)
            return nullptr;
        writeItem(p->text, false, keyword, k, value, v);
        p->length = std::uint32_t(k + 1 + v);
    } else {
        if (k + 3 > 256)
            return nullptr;
        writeItem(p->text, false, keyword, k, nullptr, 0);
        p->length = std::uint32_t(k);
    }
    return p;
}

PcpSendPacket* pcppAddSendPacket(PcpSendPacket* p, const char* keyword, const char* value)
{
    if (p == nullptr || keyword == nullptr)
        return nullptr;
    if (p->length == 0)
        return pcppSetSendPacket(p, keyword, value);
    const std::size_t k = std::strlen(keyword);
    if (value != nullptr) {
        const std::size_t v = std::strlen(value);
        if (p->length + k + v + 5 > 256)
            return nullptr;
        writeItem(p->text + p->length, true, keyword, k, value, v);
        p->length += std::uint32_t(k + v + 2);
    } else {
        if (p->length + k + 4 > 256)
            return nullptr;
        writeItem(p->text + p->length, true, keyword, k, nullptr, 0);
        p->length += std::uint32_t(k + 1);
    }
    return p;
}

} // extern "C"
