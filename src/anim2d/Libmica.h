// The 2D animation data library "mica": its library object and the plain value types of its records.
#pragma once

#include "objects/Schema.h"

namespace mica {

// Streams of 2D animation data record library "mica" with version 1000 and
// are refused with any other.
OBSIDIAN_LIBRARY(Libmica, "mica", 1000u, 1000u, 1000u)

struct PointFloat {
    float x = 0.0f;
    float y = 0.0f;
};

struct PointInt {
    obsidian::s32 x = 0;
    obsidian::s32 y = 0;
};

// 0xAARRGGBB in one 32-bit value, so it keeps its channels in either byte
// order of a stream.
struct Color {
    obsidian::u32 value = 0;

    constexpr Color() = default;
    constexpr Color(obsidian::u32 v) : value(v) {}
    constexpr obsidian::u32 alpha() const { return value >> 24; }
    constexpr obsidian::u32 red() const { return (value >> 16) & 0xFF; }
    constexpr obsidian::u32 green() const { return (value >> 8) & 0xFF; }
    constexpr obsidian::u32 blue() const { return value & 0xFF; }
    constexpr bool operator==(const Color& other) const { return value == other.value; }
};

struct Pattern {
    obsidian::s32 textureId = 0; // the _id of a crop list
    obsidian::s32 cropId = 0;    // the id of a crop in that list
};

enum class CastType : obsidian::s32 { CAST_INVALID = 0, CAST_NULL = 1, CAST_IMAGE = 2, CAST_TEXT = 3 };
inline constexpr const char* kCastTypeNames[] = {"CAST_INVALID", "CAST_NULL", "CAST_IMAGE", "CAST_TEXT", nullptr};

// Inheritance flags of a cast's _attr.
enum NodeAttr : obsidian::s32 {
    NODEATTR_INHERIT_TRANS = 1,
    NODEATTR_INHERIT_ROTATE = 2,
    NODEATTR_INHERIT_SCALE = 4,
    NODEATTR_INHERIT_MATERIAL = 8,
    NODEATTR_INHERIT_HIDE = 16,
};
inline constexpr const char* kNodeAttrNames[] = {"NODEATTR_INHERIT_TRANS", "NODEATTR_INHERIT_ROTATE",
                                                 "NODEATTR_INHERIT_SCALE", "NODEATTR_INHERIT_MATERIAL",
                                                 "NODEATTR_INHERIT_HIDE", nullptr};

// Registers every record class of the library (the scene and crop-table
// loaders call it, so a stream finds every class by name).
void ensureClasses();

} // namespace mica

OBSIDIAN_ENUM_FIELD_TYPE(mica::CastType, "mica::CastType", mica::Libmica, mica::kCastTypeNames)

namespace obsidian {

template <>
struct FieldType<mica::PointFloat> {
    static constexpr const char* kName = "mica::PointFloat";
    static constexpr u32 kStorageSize = 8;
    static LibraryBase* library() { return mica::Libmica::get(); }
    static void store(PrimitiveOperator& op, const mica::PointFloat& v) { op.storeFloat(v.x).storeFloat(v.y); }
    static void restore(PrimitiveOperator& op, mica::PointFloat& v) { op.restoreFloat(&v.x).restoreFloat(&v.y); }
};

template <>
struct FieldType<mica::PointInt> {
    static constexpr const char* kName = "mica::PointInt";
    static constexpr u32 kStorageSize = 8;
    static LibraryBase* library() { return mica::Libmica::get(); }
    static void store(PrimitiveOperator& op, const mica::PointInt& v) { op.storeS32(v.x).storeS32(v.y); }
    static void restore(PrimitiveOperator& op, mica::PointInt& v) { op.restoreS32(&v.x).restoreS32(&v.y); }
};

template <>
struct FieldType<mica::Color> {
    static constexpr const char* kName = "mica::Color";
    static constexpr u32 kStorageSize = 4;
    static LibraryBase* library() { return mica::Libmica::get(); }
    static void store(PrimitiveOperator& op, const mica::Color& v) { op.storeU32(v.value); }
    static void restore(PrimitiveOperator& op, mica::Color& v) { op.restoreU32(&v.value); }
};

template <>
struct FieldType<mica::Pattern> {
    static constexpr const char* kName = "mica::Pattern";
    static constexpr u32 kStorageSize = 8;
    static LibraryBase* library() { return mica::Libmica::get(); }
    static void store(PrimitiveOperator& op, const mica::Pattern& v) { op.storeS32(v.textureId).storeS32(v.cropId); }
    static void restore(PrimitiveOperator& op, mica::Pattern& v)
    {
        op.restoreS32(&v.textureId).restoreS32(&v.cropId);
    }
};

} // namespace obsidian
