// The factory "Manager": the one process-wide factory that makes the framework manager, outside the registry.
#pragma once

#include "zircon/resource/FactoryInterface.h"

namespace zircon {

class ManagerFactory : public resource::FactoryInterface {
public:
    // Built on first use (the first InitParam of the process), destroyed at process exit.
    static ManagerFactory& getInstance();

    // The record is a Manager::InitParam.
    void* create(const char* name, const void* record) override;
    const char* getName() const override;
    void destroy(void* object) override;
};

} // namespace zircon
