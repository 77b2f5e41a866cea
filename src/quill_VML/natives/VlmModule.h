// The Vlm natives (0x3200 to 0x320E, 0x3203 unused): signals, motions, states and events of cuts, and resource servers.
#pragma once

#include "quill_VML/weaver/WeaverCall.h"

namespace quill {

class VlmModule : public WeaverNativeModule {
public:
    const QlkNativeFunction* table() const override;
};

} // namespace quill
