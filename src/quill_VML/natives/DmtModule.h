// The Dmt natives (0x2000 to 0x2010): data modules loaded, played and moved by number, and tiny data.
#pragma once

#include "quill_VML/weaver/WeaverCall.h"

namespace quill {

class WeaverDataModules;

class DmtModule : public WeaverNativeModule {
public:
    explicit DmtModule(WeaverDataModules* manager) : _manager(manager) {}
    const QlkNativeFunction* table() const override;
    WeaverCall* createFrame(WeaverScript& caller) override;

private:
    WeaverDataModules* _manager;
};

} // namespace quill
