// The Pad, Mouse and Key natives (0x3000 to 0x3017), one table over the input objects.
#pragma once

#include <cstdint>
#include <functional>

#include "quill_VML/weaver/WeaverCall.h"

namespace quill {

class QlkMouseInput;
class QlkKeyInput;
class QlkPadInput;

// The objects a call frame of this module carries: either input may be null,
// and the pad provider (pad number → pad object) may answer null.
struct InputModuleContext {
    QlkMouseInput* mouse = nullptr;
    QlkKeyInput* key = nullptr;
    std::function<QlkPadInput*(std::int32_t pad)> padProvider;
};

class InputModule : public WeaverNativeModule {
public:
    explicit InputModule(InputModuleContext* context) : _context(context) {}
    const QlkNativeFunction* table() const override;
    WeaverCall* createFrame(WeaverScript& caller) override;

private:
    InputModuleContext* _context;
};

} // namespace quill
