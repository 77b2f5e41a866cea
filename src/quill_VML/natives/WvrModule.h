// The Wvr natives (0x1100 to 0x1114): strings, directories, camera, text placeholders, collision, notices, debug.
#pragma once

#include "quill_VML/weaver/WeaverCall.h"

namespace quill {

class QlString;

class WvrModule : public WeaverNativeModule {
public:
    const QlkNativeFunction* table() const override;
};

// The string formatting of WvrStrFormat: each value fills the first directive
// no earlier value used. False (with why set) for a directive that does not fit
// its value's kind; the text is then left as formatted so far.
bool formatByKinds(const char* format, const QlVariant* values, int count, QlString* out, const char** why);

} // namespace quill
