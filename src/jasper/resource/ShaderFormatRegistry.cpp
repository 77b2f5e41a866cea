// The list of shader formats, whose instances it destroys when the renderer ends.
#include <algorithm>

#include "jasper/resource/ShaderFormat.h"

namespace jasper::resource {

namespace {
// Keeps the one list of shader formats and destroys their instances along with itself. Formats add
// themselves in reset and remove themselves in their destructor, both through getInstance, which
// is null outside create and destroy. The pointer is returned by reference so that those two can
// assign it.
ShaderFormatRegistry*& instance()
{
    static ShaderFormatRegistry* registry = nullptr;
    return registry;
}
} // namespace

ShaderFormatRegistry* ShaderFormatRegistry::create()
{
    if (instance() == nullptr)
        instance() = new ShaderFormatRegistry;
    return instance();
}

void ShaderFormatRegistry::destroy()
{
    // The pointer is cleared after the delete, so format destructors running inside it still find
    // this registry.
    delete instance();
    instance() = nullptr;
}

ShaderFormatRegistry* ShaderFormatRegistry::getInstance() { return instance(); }

ShaderFormatRegistry::~ShaderFormatRegistry()
{
    while (!_formats.empty()) {
        ShaderFormat* format = _formats.back();
        // Taken off before destroyInstance, because the format's destructor calls remove on this
        // same list.
        _formats.pop_back();
        format->destroyInstance();
    }
}

void ShaderFormatRegistry::add(ShaderFormat* format)
{
    if (std::find(_formats.begin(), _formats.end(), format) == _formats.end())
        _formats.push_back(format);
}

void ShaderFormatRegistry::remove(ShaderFormat* format)
{
    _formats.erase(std::remove(_formats.begin(), _formats.end(), format), _formats.end());
}

} // namespace jasper::resource
