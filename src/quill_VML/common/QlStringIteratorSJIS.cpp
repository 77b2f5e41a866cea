// Character decoding for string searches.
#include "quill_VML/common/QlStringIteratorSJIS.h"

namespace quill {

bool QlStringIteratorBase::decode(int position)
{
    _position = position;
    unsigned char b = position < _target.length() ? static_cast<unsigned char>(_target.c_str()[position]) : 0;
    _character[0] = b;
    _character[1] = 0;
    _kind = b ? kSingle : kEnd;
    return b != 0;
}

bool QlStringIteratorSJIS::decode(int position)
{
    _position = position;
    const char* s = _target.c_str();
    unsigned char b = position < _target.length() ? static_cast<unsigned char>(s[position]) : 0;
    _character[0] = b;
    _character[1] = 0;
    if (!b) {
        _kind = kEnd;
        return false;
    }
    if (isLeadByte(b)) {
        // The terminator guards the second byte of a lead byte at the end.
        _character[1] = static_cast<unsigned char>(s[position + 1]);
        _kind = kDouble;
    } else {
        _kind = kSingle;
    }
    return true;
}

} // namespace quill
