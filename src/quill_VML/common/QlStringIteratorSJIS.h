// Steps over the characters of a string: single bytes, or Shift-JIS double-byte characters.
#pragma once

#include "quill_VML/common/QlString.h"

namespace quill {

class QlStringIteratorBase : public QlkBase {
public:
    enum Kind { kSingle = 0, kDouble = 1, kEnd = 2 };
    explicit QlStringIteratorBase(const QlString& target) : _target(target) {}
    // Reads the character at byte position; false at the end.
    virtual bool decode(int position);

    int position() const { return _position; }
    int kind() const { return _kind; }
    const unsigned char* character() const { return _character; }

protected:
    const QlString& _target;
    int _position = 0;
    unsigned char _character[3] = {0, 0, 0};
    int _kind = kEnd;
};

class QlStringIteratorSJIS : public QlStringIteratorBase {
public:
    using QlStringIteratorBase::QlStringIteratorBase;
    bool decode(int position) override;
    static bool isLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
};

} // namespace quill
