// Argument access of native calls.
#include "quill_VML/weaver/WeaverCall.h"

#include <new>

#include "quill_VML/weaver/WeaverScript.h"

namespace quill {

const QlVariant& WeaverCall::arg(std::uint32_t i) const
{
    // A default stands where the call passed nothing; argCount keeps the number passed.
    return i < kMaxArguments && (i < argCount || (_defaulted >> i & 1u)) ? args[i] : _zero;
}

void WeaverCall::fillDefault(std::uint32_t i, const QlVariant& v)
{
    if (i >= argCount && i < kMaxArguments) {
        args[i] = v;
        _defaulted |= 1u << i;
    }
}

WeaverCall* WeaverNativeModule::createFrame(WeaverScript& caller)
{
    auto* call = new (std::nothrow) WeaverCall;
    if (call) {
        call->caller = &caller;
        call->params = caller.params();
    }
    return call;
}

} // namespace quill
