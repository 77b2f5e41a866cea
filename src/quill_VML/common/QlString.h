// The library's shared, reference-counted, copy-on-write byte string.
#pragma once

#include <cstdint>

#include "quill_VML/common/QlkBase.h"

namespace quill {

class QlString : public QlkBase {
public:
    QlString() = default;
    QlString(const QlString& other);
    QlString(const char* text, int length = 0);  // length < 1: up to the NUL
    QlString(const char* text, int start, int end);
    QlString(const QlString& a, const QlString& b);
    QlString(const QlString& a, const char* b);
    ~QlString() override;

    QlString& operator=(const QlString& other);
    void assign(const char* text, int length = 0);
    void clear();

    const char* c_str() const;
    int length() const;
    int capacity() const;
    int references() const;

    QlString left(int n) const;
    QlString right(int n) const;
    void append(const QlString& other);
    void append(const char* text, int length = 0);

    // printf-style; the text is cleared (format) or kept (appendFormat) when the heap gives nothing.
    void format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    void appendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));

    // Byte index of needle at or after start, found only at Shift-JIS character starts; -1 when absent.
    int find(const char* needle, int start = 0) const;
    void replaceAll(const char* search, const char* replacement);

    static int capacityFor(int wanted);

private:
    struct Record {
        std::int32_t capacity;
        std::int32_t length;
        std::int32_t references;
        char* chars;
    };
    static Record* newRecord(int capacity);
    void release();
    // Makes the record unique with room for total bytes; false when the heap gives nothing.
    bool reserveUnique(int total);
    void formatInto(bool append, const char* fmt, __builtin_va_list args);

    Record* _record = nullptr;
};

} // namespace quill
