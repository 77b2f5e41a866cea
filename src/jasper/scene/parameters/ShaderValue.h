// Sync values that shaders read as constants: their register count follows the size of the value.
#pragma once

#include "jasper/sync/SyncValue.h"

namespace jasper::scene::parameters {

// A plain single sync value counts one register whatever its type, so a
// matrix held in one would reach the shader as its first row only. These
// count a matrix as four registers (a 3x4 one as three), a vector as one;
// the shader command uploads that many (at most the parameter's own size).
template <class T>
class ShaderValue : public sync::SyncValueTemplateUnsafe<T> {
public:
    ShaderValue() { this->_registers = (std::uint32_t(sizeof(T)) + 15) / 16; }
    explicit ShaderValue(const T& value) : ShaderValue() { this->set(value); }
};

// The draw-only form (one copy used by both sides).
template <class T>
class ShaderValueDTOnly : public sync::SyncValueTemplateDTOnlyUnsafe<T> {
public:
    ShaderValueDTOnly() { this->_registers = (std::uint32_t(sizeof(T)) + 15) / 16; }
    explicit ShaderValueDTOnly(const T& value) : ShaderValueDTOnly() { this->set(value); }
};

} // namespace jasper::scene::parameters
