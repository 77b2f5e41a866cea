// The roots of the object library's class tree and its fixed-width value names.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>

namespace obsidian {

using s8 = std::int8_t;
using u8 = std::uint8_t;
using s16 = std::int16_t;
using u16 = std::uint16_t;
using s32 = std::int32_t;
using u32 = std::uint32_t;
using f32 = float;

// Empty, non-virtual bases: every object-library class allocates through the
// engine allocator by deriving from them.
class Platform : public ore::Platform {};
class Core : public Platform {};

class NonCopyable {
public:
    NonCopyable() = default;
    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

} // namespace obsidian
