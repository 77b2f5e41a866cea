// The test-menu string table: code page 932 texts by id.
#pragma once

#include <cstdint>

namespace app {

// The text of a string-table id, or null when the id has no string.
const char* opmStringTableText(std::uint32_t id);
// The texts of the setting and hardware-test pages (looked up when the first table has none).
const char* opmStringTableMoreText(std::uint32_t id);

} // namespace app
