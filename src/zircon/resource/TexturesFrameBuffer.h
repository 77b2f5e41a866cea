// The framework's textures frame buffer: the scene graph's, with the name the frame-buffer registry finds it by.
#pragma once

#include <string>

#include "jasper/resource/FrameBuffer.h"

namespace zircon::resource {

class TexturesFrameBuffer : public jasper::resource::TexturesFrameBuffer {
public:
    // An empty name; the registry names it and initialises it through the base.
    static TexturesFrameBuffer* create() { return new TexturesFrameBuffer; }
    const std::string& getName() const { return _name; }
    void setName(const char* name) { _name = name != nullptr ? name : ""; }

protected:
    TexturesFrameBuffer() = default;

private:
    std::string _name;
};

} // namespace zircon::resource
