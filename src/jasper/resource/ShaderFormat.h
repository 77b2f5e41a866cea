// Shader formats: the named parameter layout shared by every shader written for it.
#pragma once

#include <cstdint>
#include <vector>

#include "basalt/Platform.h"

namespace jasper::scene::element {
class Mesh;
class Material;
} // namespace jasper::scene::element

namespace jasper::resource {

class Shader;

// What apply and prepareCommand drive: the shader command of the render
// commands implements it.
class ShaderParameterSink {
public:
    virtual ~ShaderParameterSink() = default;
    virtual bool hasShader() const = 0;
    // total entries, of which samplers go to the sampler list.
    virtual void reserve(std::uint32_t total, std::uint32_t samplers) = 0;
    virtual void startGroup(std::uint32_t group) = 0;
    // Keeps the pair only when the shader has the parameter and value is not null.
    virtual void addParameter(std::uint32_t id, const void* value, std::uint32_t group) = 0;
};

class ShaderFormat : public ore::Platform {
public:
    enum Semantic : std::uint32_t { kPlain = 0, kCameraPosition = 1, kLightPosition = 2, kLightDirection = 3 };
    static constexpr std::uint32_t kGroupCount = 5;

    struct Parameter {
        char* name = nullptr; // null for an ID never declared
        std::uint8_t texture = 0;
        std::uint32_t semantic = kPlain;
        std::uint8_t semanticIndex = 0;
        std::uint8_t setInCallback = 0;
        const void* value = nullptr; // null: not set
    };

    // What of the format's special parameters a compiled shader really uses.
    struct Usage {
        std::uint8_t cameraPosition;
        std::uint16_t lightPositions;
        std::uint16_t lightDirections;
    };

    explicit ShaderFormat(bool vertex);
    ShaderFormat(const ShaderFormat&) = delete;
    ShaderFormat& operator=(const ShaderFormat&) = delete;
    virtual ~ShaderFormat();
    // Deletes the class's single instance.
    virtual void destroyInstance() = 0;
    // Sets the values of the format's parameters through setParameter.
    virtual void setParameters(scene::element::Mesh* owner, std::uint32_t ownerData, scene::element::Material* material,
                               void* userArg) = 0;

    void reset(bool vertex);
    void setName(const char* name);
    const char* getName() const { return _pName; }
    void setTextureNumber(std::uint32_t n) { _textureNumber = n; }
    std::uint32_t getTextureNumber() const { return _textureNumber; }

    void addTexture(const char* name, std::uint32_t id, std::uint32_t group);
    void addParameter(const char* name, std::uint32_t id, std::uint32_t group);
    void addCameraPosition(const char* name, std::uint32_t id);
    void addLightPosition(std::uint32_t index, const char* name, std::uint32_t id);
    void addLightDirection(std::uint32_t index, const char* name, std::uint32_t id);
    void setParameter(std::uint32_t id, const void* value);

    void apply(ShaderParameterSink& shaderCommand, scene::element::Mesh* owner, std::uint32_t ownerData,
               scene::element::Material* material, void* userArg);
    Usage getUsage(const Shader& shader) const;
    void prepareCommand(ShaderParameterSink& shaderCommand) const;

    bool isVertexShader() const { return _vertex; }
    bool isInCallback() const { return _inCallback; }
    std::uint32_t getParameterCount() const { return std::uint32_t(_ParamArray.size()); }
    const Parameter& getParameter(std::uint32_t id) const { return _ParamArray[id]; }
    const std::vector<std::uint32_t>& getGroup(std::uint32_t group) const { return _groups[group]; }
    std::uint8_t getCameraFlag() const { return _cameraPosition; }
    std::uint16_t getLightPositionMask() const { return _lightPositions; }
    std::uint16_t getLightDirectionMask() const { return _lightDirections; }

private:
    void declare(const char* name, std::uint32_t id, std::uint32_t group, std::uint8_t texture, std::uint32_t semantic,
                 std::uint8_t semanticIndex);
    void clearParameters();

    bool _vertex;
    std::uint8_t _cameraPosition = 0;
    std::uint16_t _lightPositions = 0;
    std::uint16_t _lightDirections = 0;
    std::uint32_t _textureNumber = 0;
    std::vector<Parameter> _ParamArray;
    std::vector<std::uint32_t> _groups[kGroupCount];
    bool _inCallback = false;
    char* _pName = nullptr;
};

// Gives each concrete format class one shared instance. Derived derives from
// FormatTemplate<Derived, 1> (vertex) or FormatTemplate<Derived, 0> (pixel).
template <class Derived, int Vertex>
class FormatTemplate : public ShaderFormat {
public:
    static Derived* getInstance()
    {
        if (s_instance == nullptr) {
            s_creating = true;
            s_instance = new Derived;
            s_creating = false;
        }
        return s_instance;
    }
    static bool isCreating() { return s_creating; }
    static bool hasInstance() { return s_instance != nullptr; }

    void destroyInstance() override
    {
        Derived* instance = s_instance;
        s_instance = nullptr;
        delete instance;
    }

protected:
    FormatTemplate() : ShaderFormat(Vertex != 0) {}

private:
    static inline Derived* s_instance = nullptr;
    static inline bool s_creating = false;
};

// The one list of shader formats; destroying it destroys every format's instance.
class ShaderFormatRegistry : public ore::Platform {
public:
    static ShaderFormatRegistry* create();
    static void destroy();
    static ShaderFormatRegistry* getInstance();

    void add(ShaderFormat* format); // once per format
    void remove(ShaderFormat* format);
    std::uint32_t getCount() const { return std::uint32_t(_formats.size()); }

private:
    ShaderFormatRegistry() = default;
    ~ShaderFormatRegistry();
    std::vector<ShaderFormat*> _formats;
};

} // namespace jasper::resource
