// The math types as reflected field types, registered by the math library "agate".
#pragma once

#include "math/Matrix34.h"
#include "math/Quaternion.h"
#include "math/Vector3.h"
#include "math/Vector4.h"

#include "objects/Schema.h"

namespace agate {
OBSIDIAN_LIBRARY(Libagate, "agate", 0x20060725u, 0x20060725u, 0x20060725u)
} // namespace agate

namespace obsidian {

// Each component is one float, one after another in memory order.
template <typename T, u32 kComponents>
struct FloatComponentsFieldType {
    static constexpr u32 kStorageSize = 4 * kComponents;
    static LibraryBase* library() { return agate::Libagate::get(); }
    static void store(PrimitiveOperator& op, const T& value)
    {
        const float* f = reinterpret_cast<const float*>(&value);
        for (u32 i = 0; i < kComponents; ++i)
            op.storeFloat(f[i]);
    }
    static void restore(PrimitiveOperator& op, T& value)
    {
        float* f = reinterpret_cast<float*>(&value);
        for (u32 i = 0; i < kComponents; ++i)
            op.restoreFloat(&f[i]);
    }
    static_assert(sizeof(T) == 4 * kComponents);
};

template <>
struct FieldType<agate::Vector3> : FloatComponentsFieldType<agate::Vector3, 3> {
    static constexpr const char* kName = "agate::Vector3";
};
template <>
struct FieldType<agate::Vector4> : FloatComponentsFieldType<agate::Vector4, 4> {
    static constexpr const char* kName = "agate::Vector4";
};
template <>
struct FieldType<agate::Quaternion> : FloatComponentsFieldType<agate::Quaternion, 4> {
    static constexpr const char* kName = "agate::Quaternion";
};
template <>
struct FieldType<agate::Matrix34> : FloatComponentsFieldType<agate::Matrix34, 12> {
    static constexpr const char* kName = "agate::Matrix34";
};

} // namespace obsidian

namespace agate {
// Makes the math library's field-type classes (the library's start).
void ensureFieldClasses();
} // namespace agate
