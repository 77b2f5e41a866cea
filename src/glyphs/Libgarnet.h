// The glyph library's object-system library: name, version range, and the "gfo" and "gfz" stream handlers.
#pragma once

#include "glyphs/FilePrimitive.h"
#include "objects/Schema.h"

namespace garnet {

OBSIDIAN_LIBRARY(Libgarnet, "garnet", 0x20051031u, 0x20050323u, 0x20051031u)

// Registers the stream handlers once the library runs; true when both are there.
bool ensureHandlers();

} // namespace garnet

template <>
struct obsidian::FieldType<garnet::FilePrimitive> {
    static constexpr const char* kName = "garnet::FilePrimitive";
    static constexpr obsidian::u32 kStorageSize = 0;
    static obsidian::LibraryBase* library() { return garnet::Libgarnet::get(); }
    static void store(obsidian::PrimitiveOperator& op, const garnet::FilePrimitive& v) { v.write(op); }
    static void restore(obsidian::PrimitiveOperator& op, garnet::FilePrimitive& v) { v.read(op); }
};
