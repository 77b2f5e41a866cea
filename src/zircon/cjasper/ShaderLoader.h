// Holds one shader made from source text or read from a file, line by line.
#pragma once

#include <cstdint>

#include "jasper/resource/ShaderLoder.h"

namespace zircon::cjasper {

class ShaderLoader {
public:
    void release() { _holder.release(); }
    void createFromSource(const char* text, std::uint32_t size, const char* name,
                          jasper::resource::ShaderFormat* format, const char* definitions, std::uint32_t flag)
    {
        _holder.createFromSource(text, size, name, format, definitions, flag);
    }
    // False after "couldn't open file." when the file cannot be read; every line is followed by "\n".
    bool loadFromFile(const char* path, const char* name, jasper::resource::ShaderFormat* format,
                      const char* definitions, std::uint32_t flag);
    jasper::resource::Shader* getShader() const { return _holder.getShader(); }

private:
    jasper::resource::ShaderLoder _holder;
};

} // namespace zircon::cjasper
