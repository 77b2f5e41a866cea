// The null backend: every resource lives in memory, nothing is drawn.
#include "DeviceBase_c.h"

namespace d3d9 {

namespace {

class DeviceNull final : public DeviceBase {
public:
    using DeviceBase::DeviceBase;
    ~DeviceNull() override { releaseBindings(); }
};

} // namespace

DeviceBase* createNullDevice(const D3DPRESENT_PARAMETERS* parameters, UINT chains, const D3DCAPS9& caps)
{
    auto* device = new DeviceNull(parameters, chains, caps);
    if (!device->start()) {
        device->Release();
        return nullptr;
    }
    return device;
}

} // namespace d3d9
