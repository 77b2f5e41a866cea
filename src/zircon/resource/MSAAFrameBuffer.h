// The framework's multisampled frame buffer: the scene graph's, with the name the frame-buffer registry finds it by.
#pragma once

#include <string>

#include "jasper/resource/FrameBuffer.h"

namespace zircon::resource {

// Keeps the base's type name, which is how multisampled buffers are recognised.
class MSAAFrameBuffer : public jasper::resource::MSAAFrameBuffer {
public:
    // An empty name; the registry names it and initialises it through the base.
    static MSAAFrameBuffer* create() { return new MSAAFrameBuffer; }
    const std::string& getName() const { return _name; }
    void setName(const char* name) { _name = name != nullptr ? name : ""; }

protected:
    MSAAFrameBuffer() = default;

private:
    std::string _name;
};

} // namespace zircon::resource
