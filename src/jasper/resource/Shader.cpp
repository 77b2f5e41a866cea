// The scene graph's shader: holding the source, building the device shader and binding the format's parameters.
#include "jasper/resource/Shader.h"

#include <cstring>
#include <iterator>
#include <string>

#include "basalt/CheckReport.h"
#include "basalt/LoggerList.h"
#include "beryl/resource/Shader.h"
#include "jasper/resource/ShaderFormat.h"

namespace jasper::resource {

namespace {
// Holds shader source until the draw-side update compiles it, then maps the format's parameter ids
// to handles of the compiled program. setSource stores its own copy and requests an update; update
// runs build, which replaces the device shader, walks the format and fills _slots through
// bindParameter. The slots are indexed by the format's own ids, which lets ShaderFormat::getUsage
// ask findParameter what the program has. The format has to be set before build runs, since
// without one no slots are filled.
const char* const kSourcePath = "src/jasper/resource/Shader";

// Profile values 1 to 17 and the device codes they stand for.
constexpr std::uint32_t kDeviceProfiles[] = {
    0,       0x10100, 0x10200, 0x10201, 0x10102, 0x10202, 0x10103, 0x10203, 0x10104,
    0x10204, 0x20100, 0x20201, 0x20102, 0x20202, 0x20103, 0x20203, 0x20104, 0x20204,
};
} // namespace

Shader* Shader::create() { return new Shader; }

Shader::~Shader()
{
    freeSource();
    if (_deviceShader != nullptr) {
        _deviceShader->release();
        delete _deviceShader;
    }
}

bool Shader::isTypeName(const char* name) { return name != nullptr && std::strcmp(name, kTypeName) == 0; }

// Values past the end of the table fall back to 0, the same result as profile 0: 3 gives 0x10201,
// 17 gives 0x20204 and 18 gives 0.
std::uint32_t Shader::toDeviceProfile(ShaderProfile profile)
{
    return profile < std::size(kDeviceProfiles) ? kDeviceProfiles[profile] : 0;
}

void Shader::freeSource()
{
    delete[] _source;
    _source = nullptr;
    _sourceSize = 0;
}

void Shader::setSource(bool vertex, const char* source, std::uint32_t size, std::uint16_t shaderId,
                       const char* prefix, ShaderProfile profile)
{
    _vertex = vertex;
    _shaderId = shaderId;
    setSource(source, size, prefix, profile);
}

void Shader::setSource(const char* source, std::uint32_t size, const char* prefix, ShaderProfile profile)
{
    freeSource();
    _profile = profile;
    if (source == nullptr)
        size = 0;
    if (prefix != nullptr) {
        const std::uint32_t length = std::uint32_t(std::strlen(prefix));
        // A 4-character prefix and 10 source bytes make 4 + 1 + 10 = 15. No terminator is added,
        // so readers must go by _sourceSize.
        _sourceSize = length + 1 + size;
        _source = new char[_sourceSize];
        std::memcpy(_source, prefix, length);
        _source[length] = '\n';
        if (size != 0)
            std::memcpy(_source + length + 1, source, size);
    } else {
        _sourceSize = size;
        _source = new char[size != 0 ? size : 1];
        if (size != 0)
            std::memcpy(_source, source, size);
    }
    requestUpdate();
}

void Shader::setFormat(ShaderFormat* format)
{
    // The check reports but does not stop: a second format still replaces the first.
    if (_pFormat != nullptr)
        ore::logFailedCheck("oreGfx", "not allowed to set redundantly.", "_pFormat == NULL", kSourcePath, __LINE__);
    _pFormat = format;
}

const Shader::ParameterSlot* Shader::findParameter(std::uint32_t id) const
{
    if (id >= _slots.size() || _slots[id].handle == -1)
        return nullptr;
    return &_slots[id];
}

bool Shader::isTextureParameter(std::uint32_t id) const { return id < _slots.size() && _slots[id].texture != 0; }

void Shader::build()
{
    if (_deviceShader != nullptr) {
        _deviceShader->release();
        delete _deviceShader;
        _deviceShader = nullptr;
    }
    // bindParameter refuses a slot that already has a handle, so handles left from the previous
    // build would block the new ones.
    _slots.clear();
    _semantic = false;

    _deviceShader = new beryl::resource::Shader;
    _deviceShader->compile(_source, _sourceSize, _vertex, toDeviceProfile(_profile));
    if (_pFormat != nullptr) {
        for (std::uint32_t id = 0; id < _pFormat->getParameterCount(); ++id) {
            const ShaderFormat::Parameter& p = _pFormat->getParameter(id);
            if (p.name == nullptr) {
                if (id >= _slots.size())
                    _slots.resize(std::size_t(id) + 1);
                continue;
            }
            bindParameter(p.name, id, p.texture != 0, p.semantic != ShaderFormat::kPlain);
        }
    }
    // The text is dropped once compiled; getSource returns null and getSourceSize 0 until the next
    // setSource.
    freeSource();
}

void Shader::bindParameter(const char* name, std::uint32_t id, bool texture, bool semantic)
{
    if (id >= _slots.size()) {
        // New slots start with handle -1, which also marks a slot as free for the test below.
        _slots.resize(std::size_t(id) + 1);
    } else if (_slots[id].handle != -1) {
        oreUtil::logError(("[oreGfx] ParameterID " + std::to_string(id) + " is exist.").c_str());
        return;
    }
    const beryl::resource::ShaderParameterHandle handle = _deviceShader->getParameter(name, texture);
    _slots[id].handle = handle.value;
    // Stored even when the handle is -1, so isTextureParameter can be true for an id that
    // findParameter reports as null.
    _slots[id].texture = texture ? 1 : 0;
    if (handle.value != -1 && semantic)
        _semantic = true;
}

} // namespace jasper::resource
