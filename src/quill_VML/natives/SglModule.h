// The Sgl natives (0x3300 to 0x331E): a script acting on its own spangle and the spangles around it.
#pragma once

#include "quill_VML/weaver/WeaverCall.h"

namespace quill {

class SglModule : public WeaverNativeModule {
public:
    const QlkNativeFunction* table() const override;
};

} // namespace quill
