// A device shader made from Cg source, with its parameter table; and the device's shader binding cache.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "beryl/resource/Resource.h"

struct IDirect3DVertexShader9;
struct IDirect3DPixelShader9;
struct IDirect3DDevice9;
struct _CGcontext;

namespace beryl {

// The shader profile word: bits 0 to 7 the version index (0 vs/ps_1_1 ...
// 4 vs/ps_3_0), bit 8 a vertex shader, bit 16 the Direct3D platform; the
// word 0 asks for the highest profiles.
constexpr std::uint32_t kSP_TYPE_VS = 1u << 8;
constexpr std::uint32_t kSP_TYPE_PS = 1u << 9;
constexpr std::uint32_t kSP_PLATFORM_DX = 1u << 16;
constexpr std::uint32_t kSP_PLATFORM_OTHER = 1u << 17;

// The Cg profile (a CGprofile value) that compile picks for a profile word,
// after the reports of a mismatched or illegal word.
int selectCgProfile(std::uint32_t profile, bool isVertex);

namespace resource {

// Where a compiled shader keeps its parameters, read from the compiler's
// listing comments.
class ShaderParameterTable {
public:
    enum Kind : std::uint8_t { kSampler = 0, kVertexInput = 1, kConstant = 2 };

    struct Element {
        std::int16_t index;      // register, sampler unit or input index
        std::int16_t arrayIndex; // -1 when the parameter is not an array element
    };

    struct Record {
        std::uint32_t firstElement;
        std::uint32_t firstRegister;
        std::uint32_t elementCount;
        std::uint32_t registerCount; // registers to upload, for contiguous records
        std::uint32_t byteOffset;    // into the caller's data, for contiguous records
        std::uint8_t contiguous;
        std::uint8_t components; // 1 to 4, 12 for 3x4 or 4x3, 16 for 4x4
        std::uint8_t registersPerElement;
        std::uint8_t kind;
    };

    // Reads every "//var" line of a compiled program.
    void parse(const char* compiledText);

    // The record of a base name (without an array index), or -1.
    std::int32_t find(const std::string& name) const;
    const Record& getRecord(std::uint32_t index) const { return _records[index]; }
    std::uint32_t getRecordCount() const { return std::uint32_t(_records.size()); }
    const Element& getElement(std::uint32_t index) const { return _elements[index]; }
    std::uint32_t getElementCount() const { return std::uint32_t(_elements.size()); }
    bool writesDepth() const { return _writesDepth; }

private:
    void addLine(const std::string& line);
    void finish();

    std::vector<Element> _elements;
    std::vector<Record> _records;
    std::unordered_map<std::string, std::uint16_t> _names;
    bool _writesDepth = false;
};

// A parameter as getParameter gives it: a register (isRegister 1) or a
// record index of the table (isRegister 0); -1 for an unknown name.
struct ShaderParameterHandle {
    std::int16_t value = -1;
    std::uint8_t isRegister = 0;
};

class Shader : public Resource, public IDOwner<Shader> {
public:
    Shader() = default;
    ~Shader() override;

    // Compiles source (size bytes; object code with objectCode) into a
    // Direct3D shader; false leaves the shader without one (and without a
    // parameter table). The first form uses the device's Cg context and
    // device, the second those given.
    bool compile(const char* source, std::uint32_t size, bool isVertex, std::uint32_t profile,
                 bool objectCode = false);
    bool compile(_CGcontext* context, IDirect3DDevice9* device, const char* source, std::uint32_t size,
                 bool isVertex, std::uint32_t profile, bool objectCode = false);
    // Releases the Direct3D shader and deletes the parameter table.
    void release();

    ShaderParameterHandle getParameter(const char* name, bool wantRegister) const;
    // The sampler's unit, or -1 when the name is unknown or not a sampler.
    std::int32_t getSamplerUnit(const char* name) const;
    const ShaderParameterTable* getParameterTable() const { return _table.get(); }

    bool isVertexShader() const { return _vertex; }
    IDirect3DVertexShader9* getVertexShader() const { return _vertexShader; }
    IDirect3DPixelShader9* getPixelShader() const { return _pixelShader; }

    // Logs a Cg runtime error with the context's last listing.
    static void reportCgError(_CGcontext* context, int error);

protected:
    bool _vertex = true;
    std::unique_ptr<ShaderParameterTable> _table;
    IDirect3DVertexShader9* _vertexShader = nullptr;
    IDirect3DPixelShader9* _pixelShader = nullptr;
};

// Skips shader changes that would set what the device already has.
class ShaderBindingCache : public ore::Platform {
public:
    // Both record the shader (null for none) and tell whether its id differs
    // from the one applied.
    bool setVertexShader(const Shader* shader);
    bool setPixelShader(const Shader* shader);
    void apply(IDirect3DDevice9* device);
    // Sets both shaders to none on the device and forgets what was applied.
    void reset(IDirect3DDevice9* device);

private:
    const Shader* _vertex = nullptr;
    std::int32_t _vertexId = -1;
    bool _vertexDirty = false;
    const Shader* _pixel = nullptr;
    std::int32_t _pixelId = -1;
    bool _pixelDirty = false;
    std::int32_t _appliedVertexId = -1;
    std::int32_t _appliedPixelId = -1;
};

} // namespace resource
} // namespace beryl
