// The Weaver core natives (0x1000 to 0x1018): script end, random numbers, parameters, math, timer.
#pragma once

#include "quill_VML/weaver/WeaverCall.h"

namespace quill {

class WeaverCoreModule : public WeaverNativeModule {
public:
    const QlkNativeFunction* table() const override;
};

} // namespace quill
