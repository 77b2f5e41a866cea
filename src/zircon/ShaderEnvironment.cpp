// The framework shader environment's life: one instance, made and destroyed by the framework manager.
#include "zircon/ShaderEnvironment.h"

namespace zircon {

namespace {
ShaderEnvironment* g_environment = nullptr;
}

void ShaderEnvironment::create(const char*)
{
    if (g_environment == nullptr)
        g_environment = new ShaderEnvironment;
}

void ShaderEnvironment::destroy()
{
    delete g_environment;
    g_environment = nullptr;
}

ShaderEnvironment* ShaderEnvironment::getInstance() { return g_environment; }

ShaderEnvironment::~ShaderEnvironment() = default;

} // namespace zircon
