// Compiling a Cg program into a Direct3D 9 shader, and the shader's parameter look-ups.
#include "beryl/resource/Shader.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "basalt/CheckReport.h"
#include "basalt/LoggerList.h"
#include "beryl/Device.h"
#include "cg/Cg.h"
#include "d3d9/D3D9.h"
#include "d3d9/D3DXShader.h"

namespace beryl::resource {

namespace {

const char* const kSourcePath = "src/beryl/resource/directx9/ShaderDX9";
// The error text in compile spells this name out as well, so change both together.
const char* const kFailedShaderFile = "failed_shader.cg";

// Indexed by the version number in the low byte of a profile. The first entry is repeated to keep
// the indices in step with the pixel table, which has two 1.x profiles.
constexpr CGprofile kVertexProfiles[] = {CG_PROFILE_VS_1_1, CG_PROFILE_VS_1_1, CG_PROFILE_VS_2_0, CG_PROFILE_VS_2_X,
                                         CG_PROFILE_VS_3_0};
constexpr CGprofile kPixelProfiles[] = {CG_PROFILE_PS_1_1, CG_PROFILE_PS_1_3, CG_PROFILE_PS_2_0, CG_PROFILE_PS_2_X,
                                        CG_PROFILE_PS_3_0};
// selectProfile checks the version against the vertex table's size only, so the pixel table must
// be equally long.
static_assert(std::size(kVertexProfiles) == std::size(kPixelProfiles));

CGprofile selectProfile(std::uint32_t prof, bool isvs)
{
    if (prof == 0)
        return isvs ? CG_PROFILE_VS_3_0 : CG_PROFILE_PS_3_0;
    if ((prof & kSP_PLATFORM_DX) == 0)
        ore::logCheckWarning("oreGfxApi", "Profile failed. PlatformType is mismatch. and Profile is changed to DX.",
                             "(prof & kSP_PLATFORM_DX)", kSourcePath, __LINE__);
    if (((prof & kSP_TYPE_VS) > 0) != isvs)
        ore::logCheckWarning("oreGfxApi",
                             "Profile failed. ShaderType is mismatch. and Profile is changed to another Type.",
                             "((prof & kSP_TYPE_VS)>0) == isvs", kSourcePath, __LINE__);
    std::uint32_t version = prof & 0xFFu;
    // An out-of-range version falls back to the last entry, so 7 is logged and becomes index 4,
    // the 3.0 profile.
    if (version >= std::size(kVertexProfiles)) {
        oreUtil::logError("[oreGfxApi] illegal Profile.");
        version = std::size(kVertexProfiles) - 1;
    }
    return isvs ? kVertexProfiles[version] : kPixelProfiles[version];
}

// The source up to its size (and its first zero byte), as the runtime takes C strings.
std::string textOf(const char* source, std::uint32_t size)
{
    if (source == nullptr)
        return {};
    std::size_t n = 0;
    // The size is tested before the byte is read, so the source needs no terminating zero.
    while (n < size && source[n] != '\0')
        ++n;
    return std::string(source, n);
}

// Writes the full size, including anything after a zero byte that textOf would cut off. Each
// failure overwrites the file, so it holds the latest one.
void dumpFailedSource(const char* source, std::uint32_t size)
{
    std::FILE* file = std::fopen(kFailedShaderFile, "wb");
    if (file == nullptr)
        return;
    if (source != nullptr && size != 0)
        std::fwrite(source, 1, size, file);
    std::fclose(file);
}

} // namespace


// Takes the Cg context and the D3D9 device from the Device singleton. Without a Device both are
// null and the result is false, because no shader object can be created.
bool Shader::compile(const char* source, std::uint32_t size, bool isVertex, std::uint32_t profile, bool objectCode)
{
    Device* device = Device::getInstance();
    if (device == nullptr)
        return compile(nullptr, nullptr, source, size, isVertex, profile, objectCode);
    return compile(device->getCgContext(), device->getDevice(), source, size, isVertex, profile, objectCode);
}

// Turns the source into a Cg program, takes its assembly text, reads the parameter table from that
// text, assembles it with D3DX and creates the device shader. The old shader is released first, so
// a failed compile leaves the object empty and does not keep the previous shader.
bool Shader::compile(_CGcontext* context, IDirect3DDevice9* device, const char* source, std::uint32_t size,
                     bool isVertex, std::uint32_t profile, bool objectCode)
{
    release();
    _vertex = isVertex;
    const CGprofile cgProfile = selectProfile(profile, isVertex);

    // Declared outside the try block so that an exception and a plain compile failure both end in
    // the null test below.
    CGprogram program = nullptr;
    try {
        std::string text = textOf(source, size);
        if (objectCode)
            text.append(8, '\0'); // the object-code form ends in eight zero bytes
        program = cgCreateProgram(context, objectCode ? CG_OBJECT : CG_SOURCE, text.c_str(), cgProfile, "main",
                                  nullptr);
    } catch (...) {
        oreUtil::logInfo("[oreGfxAPI] ShaderCompile exception error!!!");
        program = nullptr;
    }
    if (program == nullptr) {
        dumpFailedSource(source, size);
        oreUtil::logError("[oreGfxApi] ShaderCompile failed. see 'failed_shader.cg'");
        return false;
    }

    _table = std::make_unique<ShaderParameterTable>();
    std::string compiled = cgGetProgramString(program, CG_COMPILED_PROGRAM);
    // The table is parsed from the compiler's own text, before the depth register is edited for
    // the assembler.
    _table->parse(compiled.c_str());
    if (!isVertex && _table->writesDepth()) {
        // The compiler writes the scalar depth register with a mask the assembler refuses.
        std::size_t at = compiled.find("oDepth.z,");
        if (at != std::string::npos)
            compiled.replace(at, 9, "oDepth  ,");
    }

    LPD3DXBUFFER code = nullptr;
    LPD3DXBUFFER errors = nullptr;
    D3DXAssembleShader(compiled.c_str(), UINT(compiled.size()), nullptr, nullptr, 0, &code, &errors);
    // A message alone does not mean failure; whether a code buffer came back decides that. The
    // length is bounded by the buffer size in case the text has no terminating zero.
    if (errors != nullptr) {
        std::string message = "[oreGfxAPI] assemble shader error. ( ";
        message.append(static_cast<const char*>(errors->GetBufferPointer()),
                       strnlen(static_cast<const char*>(errors->GetBufferPointer()), errors->GetBufferSize()));
        message += " )";
        oreUtil::logInfo(message.c_str());
        errors->Release();
    }

    // Starts as a failure, so missing code or a missing device takes the same exit as a failed
    // create call.
    HRESULT hr = D3DERR_INVALIDCALL;
    if (code != nullptr && device != nullptr) {
        const DWORD* function = static_cast<const DWORD*>(code->GetBufferPointer());
        hr = isVertex ? device->CreateVertexShader(function, &_vertexShader)
                      : device->CreatePixelShader(function, &_pixelShader);
        if (FAILED(hr))
            ore::logCheckWarning("oreGfxApi", "failed to create shader.", "SUCCEEDED(hr)", kSourcePath, __LINE__);
    }
    // The code buffer and the Cg program are freed before the result is tested, so both exits
    // leave nothing behind. The created shader does not need them.
    if (code != nullptr)
        code->Release();
    cgDestroyProgram(program);
    if (FAILED(hr)) {
        // Nothing was assembled or created: no shader, as after a compile error.
        release();
        return false;
    }
    return true;
}

// Can be called on an empty object and more than once, since each pointer is tested and then
// cleared.
void Shader::release()
{
    if (_vertexShader != nullptr)
        _vertexShader->Release();
    if (_pixelShader != nullptr)
        _pixelShader->Release();
    _vertexShader = nullptr;
    _pixelShader = nullptr;
    _table.reset();
}

// The second member of the handle says what the first one means: 1 for a register number, 0 for an
// index into the table. An unknown name or a missing table gives a default handle.
ShaderParameterHandle Shader::getParameter(const char* name, bool wantRegister) const
{
    if (_table == nullptr || name == nullptr)
        return {};
    std::int32_t index = _table->find(name);
    if (index < 0)
        return {};
    if (wantRegister)
        return {std::int16_t(_table->getRecord(std::uint32_t(index)).firstRegister), 1};
    return {std::int16_t(index), 0};
}

// Returns the register only for samplers: one in register 3 gives 3, while a parameter of another
// kind gives -1 even though it has a register too.
std::int32_t Shader::getSamplerUnit(const char* name) const
{
    if (_table == nullptr || name == nullptr)
        return -1;
    std::int32_t index = _table->find(name);
    if (index < 0)
        return -1;
    const ShaderParameterTable::Record& record = _table->getRecord(std::uint32_t(index));
    return record.kind == ShaderParameterTable::kSampler ? std::int32_t(record.firstRegister) : -1;
}

// Adds the compiler listing when there is a context and it has one; cgGetLastListing may return
// null.
void Shader::reportCgError(_CGcontext* context, int error)
{
    std::string message = "[oreGfxAPI] Cg error. ( ";
    message += cgGetErrorString(CGerror(error));
    message += " )\n";
    if (context != nullptr) {
        const char* listing = cgGetLastListing(context);
        if (listing != nullptr)
            message += listing;
    }
    oreUtil::logInfo(message.c_str());
}

} // namespace beryl::resource

// Makes the file-local profile choice available to other code, with the same fallbacks and
// warnings, as a plain int.
int beryl::selectCgProfile(std::uint32_t profile, bool isVertex)
{
    return resource::selectProfile(profile, isVertex);
}
