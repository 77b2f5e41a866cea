// The shader command: binds one shader program and uploads its constants and samplers by upload group.
#pragma once

#include <cstdint>
#include <vector>

#include "jasper/command/RenderStateCommand.h"
#include "jasper/resource/ShaderFormat.h"

namespace jasper::resource {
class Shader;
}

namespace jasper::command {

// How much may have changed since the last shader-command apply: 4 the
// program was just bound, 3 a new frame, 2 a new scene or model list, 1 the
// drawn object changed, 0 only the material may differ.
std::uint32_t getShaderApplyLevel();
void setShaderApplyLevel(std::uint32_t level);

class ShaderCommand : public Command, public resource::ShaderParameterSink {
public:
    static constexpr std::uint32_t kGroups = 5;
    static constexpr std::uint16_t kEmpty = 0xFFFF;

    struct Entry {
        std::uint16_t parameter = kEmpty; // the record (constants) or sampler unit (samplers)
        const void* value = nullptr;      // a sync::SyncValue, or a texture slot for samplers
    };

    ShaderCommand() = default;
    ~ShaderCommand() override;

    void setShader(resource::Shader* shader);
    resource::Shader* getShader() const { return _shader; }
    void setFormat(resource::ShaderFormat* format) { _format = format; }
    resource::ShaderFormat* getFormat() const { return _format; }

    // ShaderParameterSink
    bool hasShader() const override { return _shader != nullptr; }
    void reserve(std::uint32_t total, std::uint32_t samplers) override;
    void startGroup(std::uint32_t group) override;
    void addParameter(std::uint32_t id, const void* value, std::uint32_t group) override;

    void applyVertex();
    void applyPixel();

    std::uint32_t getConstantCount(std::uint32_t group) const { return _constantCounts[group]; }
    std::uint32_t getSamplerCount(std::uint32_t group) const { return _samplerCounts[group]; }
    const Entry& getConstant(std::uint32_t i) const { return _constants[i]; }
    const Entry& getSampler(std::uint32_t i) const { return _samplers[i]; }

private:
    void apply(bool vertex);

    resource::Shader* _shader = nullptr;
    std::vector<Entry> _constants;
    std::vector<Entry> _samplers;
    std::uint8_t _constantCounts[kGroups] = {};
    std::uint8_t _samplerCounts[kGroups] = {};
    std::uint8_t _constantCapacity = 0;
    std::uint8_t _samplerCapacity = 0;
    resource::ShaderFormat* _format = nullptr;
};

} // namespace jasper::command
