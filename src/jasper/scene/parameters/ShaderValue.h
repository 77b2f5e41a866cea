// Sync values that shaders read as constants: their register count follows the size of the value.
#pragma once

#include "jasper/sync/SyncValue.h"

namespace jasper::scene::parameters {

// A matrix fills four registers, a vector one; the shader command uploads
// that many (at most the parameter's own size).
template <class T>
class ShaderValue : public sync::SyncValueTemplateUnsafe<T> {
public:
    ShaderValue() { this->_registers = (std::uint32_t(sizeof(T)) + 15) / 16; }
    explicit ShaderValue(const T& value) : ShaderValue() { this->set(value); }
};

} // namespace jasper::scene::parameters
