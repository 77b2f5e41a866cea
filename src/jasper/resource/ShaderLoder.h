// Holder of one shared Shader, made from source text given by the caller or read from a file.
#pragma once

#include <cstdint>

#include "jasper/resource/Shader.h"

namespace jasper::resource {

class ShaderFormat;

// Holds one commit reference of the resource manager; release gives it back.
class ShaderLoder {
public:
    ShaderLoder() = default;
    ShaderLoder(const ShaderLoder& other);
    ShaderLoder& operator=(const ShaderLoder& other);

    void release();
    // A pixel shader for a pixel-shader format, else a vertex shader. A
    // shader already held is not released first.
    void createFromSource(const char* source, std::uint32_t size, const char* name, ShaderFormat* format,
                          const char* prefix, ShaderProfile profile);
    // false when the file cannot be opened.
    bool loadFromFile(const char* path, const char* name, ShaderFormat* format, const char* prefix,
                      ShaderProfile profile);
    // Replace the held shader's source; it is rebuilt at the next sync point.
    bool reloadFromFile(const char* path, const char* prefix, ShaderProfile profile);
    void setSource(const char* source, std::uint32_t size, const char* prefix, ShaderProfile profile);

    Shader* getShader() const { return _shader; }

private:
    Shader* _shader = nullptr;
};

} // namespace jasper::resource
