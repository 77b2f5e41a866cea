// The shader logger keeps every missed request so a run can list the shaders it compiled.
#include "zircon/resource/ShaderLogger.h"

#include "zircon/resource/UserShaderProvider.h"

namespace zircon::resource {

void ShaderLogger::logShader(bool vertex, const ShaderFlagSet& flags) { _entries.push_back({vertex, false, flags, {}}); }

void ShaderLogger::logUserShader(bool vertex, const ShaderFlagSet& flags, const UserShaderDescriptor& descriptor)
{
    _entries.push_back({vertex, true, flags, descriptor.path});
}

} // namespace zircon::resource
