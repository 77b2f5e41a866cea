// The Srpa natives (0x2500 to 0x2508): the current Srpa parameter table, read and written by scripts.
#pragma once

#include "quill_VML/weaver/WeaverCall.h"

namespace quill {

class SrpaModule : public WeaverNativeModule {
public:
    const QlkNativeFunction* table() const override;
};

} // namespace quill
