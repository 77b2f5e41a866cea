// The one registry that shares graphics resources by full name (so far the shader kinds).
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "basalt/Platform.h"

namespace jasper::resource {

class Resource;
class Shader;
class ShaderFormat;

class ResourceManager : public ore::Platform {
public:
    // Kinds index the tables; a resource's kind follows from its type name.
    enum Kind : std::uint32_t {
        kImage = 0,
        kTexture,
        kVertexBuffer,
        kIndexBuffer,
        kVertexDeclaration,
        kState,
        kIndexedBatch,
        kVertexShader,
        kPixelShader,
        kVertexBufferUp,
        kIndexBufferUp,
        kPrimitiveBatch,
        kIndexedPrimitiveBatch,
        kKindCount,
    };
    static constexpr std::uint16_t kShaderIds = 1024;

    static ResourceManager* create(bool keepShaderReferences);
    static void destroy();
    static ResourceManager* getInstance();

    void commit(std::uint32_t kind, Resource* resource);
    void uncommit(Resource* resource);

    // Each returns the shader with one commit reference for the caller, or
    // null for a null name.
    Shader* createVertexShader(const char* name, const char* source, std::uint32_t size, ShaderFormat* format,
                               const char* prefix, std::uint32_t profile);
    Shader* createPixelShader(const char* name, const char* source, std::uint32_t size, ShaderFormat* format,
                              const char* prefix, std::uint32_t profile);
    // No reference is added.
    Shader* findVertexShader(const char* name) const;
    Shader* findPixelShader(const char* name) const;

private:
    explicit ResourceManager(bool keepShaderReferences) : _keepShaderReferences(keepShaderReferences) {}
    ~ResourceManager();
    Shader* createShader(std::uint32_t kind, const char* name, const char* source, std::uint32_t size,
                         ShaderFormat* format, const char* prefix, std::uint32_t profile, int line);
    Resource* find(std::uint32_t kind, const char* name) const;
    std::int32_t kindOf(Resource* resource) const;

    std::map<std::string, Resource*> _tables[kKindCount];
    std::uint16_t _nextShaderId[2] = {0, 0}; // vertex, pixel
    bool _keepShaderReferences = false;
};

} // namespace jasper::resource
