// The scene graph's shader resource: source text, its format, the device shader and the parameter slots.
#pragma once

#include <cstdint>
#include <vector>

#include "jasper/resource/Resource.h"

namespace beryl::resource {
class Shader;
}

namespace jasper::resource {

class ShaderFormat;

// Selects the device profile; see Shader::toDeviceProfile.
using ShaderProfile = std::uint32_t;

class Shader : public Resource {
public:
    struct ParameterSlot {
        std::int16_t handle = -1; // -1: the compiled program has no such parameter
        std::uint8_t texture = 0;
    };

    static Shader* create();
    ~Shader() override;

    // The draw-side build: compiles the held source into the device shader.
    void update() override { build(); }
    const char* getTypeName() const override { return kTypeName; }
    static bool isTypeName(const char* name);
    static constexpr const char* kTypeName = "jasper::resource::Shader";

    // A prefix, when given, goes before the source with one line feed between.
    // Requests the draw-side build.
    void setSource(bool vertex, const char* source, std::uint32_t size, std::uint16_t shaderId, const char* prefix,
                   ShaderProfile profile);
    // The same without touching the vertex flag and the id.
    void setSource(const char* source, std::uint32_t size, const char* prefix, ShaderProfile profile);
    void setFormat(ShaderFormat* format);
    ShaderFormat* getFormat() const { return _pFormat; }

    const ParameterSlot* findParameter(std::uint32_t id) const;
    bool isTextureParameter(std::uint32_t id) const;
    bool usesSemanticParameters() const { return _semantic; }
    bool isVertexShader() const { return _vertex; }
    std::uint16_t getShaderId() const { return _shaderId; }
    beryl::resource::Shader* getDeviceShader() const { return _deviceShader; }
    std::uint32_t getSourceSize() const { return _sourceSize; }
    const char* getSource() const { return _source; }

    // The device layer's profile code of a profile value (0 for the default profile).
    static std::uint32_t toDeviceProfile(ShaderProfile profile);

private:
    Shader() = default;
    void build();
    void bindParameter(const char* name, std::uint32_t id, bool texture, bool semantic);
    void freeSource();

    char* _source = nullptr;
    std::uint32_t _sourceSize = 0;
    ShaderProfile _profile = 0;
    beryl::resource::Shader* _deviceShader = nullptr;
    bool _vertex = true;
    std::vector<ParameterSlot> _slots;
    ShaderFormat* _pFormat = nullptr;
    std::uint16_t _shaderId = 0;
    bool _semantic = false;
};

} // namespace jasper::resource
